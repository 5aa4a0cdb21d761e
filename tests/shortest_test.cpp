// SPDX-License-Identifier: MIT
// The page's panel writes the shortest text stored as a pattern of bits
// (web/exact.js); each such text of the table in shortest-cases.txt
// must be read back to its bits by the program on every build.

#include "suite.hpp"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <utility>

namespace suite
{
namespace
{

// The table's rows, as [text, bits].
std::vector<std::pair<std::string, std::uint32_t>> shortest_cases()
{
	std::vector<std::pair<std::string, std::uint32_t>> rows;
	std::ifstream file(SHORTEST_CASES);
	std::string line;
	while (std::getline(file, line)) {
		if (line.empty() || line[0] == '#')
			continue;
		std::istringstream words(line);
		std::string bits, text;
		words >> bits >> text;
		rows.emplace_back(text, static_cast<std::uint32_t>(std::stoul(bits, nullptr, 16)));
	}
	return rows;
}

TEST(Shortest, EachTextIsReadBackToItsBits)
{
	auto rows = shortest_cases();
	ASSERT_GT(rows.size(), 20u);
	std::string input;
	for (const auto &row : rows)
		input += row.first + "\n";
	Outcome r = run(input);
	std::vector<std::string> fields = lines_after(r.out, "As hexadecimal = ");
	ASSERT_EQ(fields.size(), rows.size());
	for (std::size_t i = 0; i < rows.size(); i++)
		EXPECT_EQ(fields[i], field_of(rows[i].second)) << rows[i].first;
	EXPECT_EQ(r.status, 0);
}

} // namespace
} // namespace suite

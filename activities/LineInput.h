// Line input: the money line and the total of every game of a date, each chosen from a fixed
// list and stored as soon as both are chosen.
#pragma once

#include <string>
#include <vector>

#include "activities/App.h"

namespace dugout {

inline constexpr int kMoneyLineStartItem = 22;  // -115
inline constexpr int kTotalStartItem = 8;       // 8.5
// Ends either list of a game and goes on to the next game, the game left as it is stored.
inline const KeyText kKeepGameKey(1, '\t');

// The 50 money-line texts: the number as the console prints it after two blanks, "NO LINE" last.
std::vector<std::string> MoneyLineItems(const Tables& tables);
// The 20 total texts, "No total" last.
std::vector<std::string> TotalItems(const Tables& tables);
// The value an item stands for; the last item of each list gives the 99 marker.
float MoneyLineOfItem(const Tables& tables, int item);
float TotalOfItem(int item);
// The item line input opens a list on: the one that shows the game's stored value, else the
// usual start (a game given no line yet stores 0, which no item shows).
int MoneyLineStartItem(const Tables& tables, float stored);
int TotalStartItem(float stored);

// The two lists as line input shows them (corrections reuses them): box at row 2, column 6, on
// the usual start item. Leave the activity on Escape.
float PickMoneyLine(App& app);
float PickTotal(App& app);

void RunLineInput(App& app);

}  // namespace dugout

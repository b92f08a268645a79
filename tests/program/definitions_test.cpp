// CheckDefinitions: a sound set passes, and each kind of fault is found and
// named with where it is.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/window_definition.h"

namespace platform::form {
namespace {

// Builds a small window description that CheckDefinitions accepts, then breaks one thing at a time
// and looks for the expected message. Set keeps units and bindings apart from the windows, and its
// Check copies them into each window just before the call, so a case can change a plain list and
// still reach the checked data. The three empty functions differ only in their argument count,
// which the handler table needs.
void NoArguments() {}
void OneArgument(int) {}
void TwoArguments(int, int) {}

// An entry carries its function in the slot for its argument count: none, one or two. The nullptrs
// hold the earlier slots open.
const HandlerEntry kHandlers[] = {
    {"Created", NoArguments},
    {"Clicked", NoArguments},
    {"RightUp", nullptr, OneArgument},
    {"LeftUp", nullptr, nullptr, TwoArguments},
};

// One window with a box, an object template, a menu with an item and a
// binding of each kind; the cases below break one thing of it.
struct Set {
  std::vector<UnitDefinition> units;
  std::vector<EventBinding> bindings;
  std::vector<WindowDefinition> windows;

  Set() {
    // The order counts: item 3 at level 0 comes before item 4 at level 1, and swapping them is a
    // fault below. Menu items pass with size 0, the box does not.
    units = {Unit(1, UnitType::AnimationBox, 100), Unit(2, UnitType::AnimationObject, 10),
             Unit(3, UnitType::MenuItem, 0, 0), Unit(4, UnitType::MenuItem, 0, 1)};
    // Unit 0 passes although no listed unit has that id; it takes Created but not Clicked.
    bindings = {{0, Event::Created, "Created"},
                {1, Event::ObjectRightUp, "RightUp"},
                {1, Event::ObjectLeftUp, "LeftUp"},
                {4, Event::Clicked, "Clicked"}};
    WindowDefinition w;
    w.id = 7;
    w.width = w.height = 100;
    windows = {w};
  }
  static UnitDefinition Unit(int id, UnitType type, int size, int menuLevel = 1) {
    UnitDefinition u;
    u.id = id;
    u.type = type;
    u.width = u.height = size;
    u.menuLevel = menuLevel;
    return u;
  }
  std::string Check() {
    for (WindowDefinition& w : windows) {
      w.units = units;
      w.bindings = bindings;
    }
    return CheckDefinitions(windows, kHandlers);
  }
};

TEST(CheckDefinitions, ASoundSetPasses) { EXPECT_EQ(Set().Check(), ""); }

TEST(CheckDefinitions, EachFaultIsFoundWithWhereItIs) {
  const struct {
    const char* fault;  // a part of the message
    std::function<void(Set&)> breakIt;
  } kCases[] = {
      {"no window definitions", [](Set& s) { s.windows.clear(); }},
      {"window 0: window id must be positive", [](Set& s) { s.windows[0].id = 0; }},
      {"window 7: duplicate window id", [](Set& s) { s.windows.push_back(s.windows[0]); }},
      {"window 7: window without a size", [](Set& s) { s.windows[0].height = 0; }},
      {"unit 0: unit id must be positive", [](Set& s) { s.units[1].id = 0; }},
      {"unit 1: duplicate unit id", [](Set& s) { s.units[1].id = 1; }},
      {"unit 1: unit without a size", [](Set& s) { s.units[0].width = 0; }},
      {"unit 3: menu level must be 0 or 1", [](Set& s) { s.units[2].menuLevel = 2; }},
      {"unit 4: menu item before any top-level menu", [](Set& s) { std::swap(s.units[2], s.units[3]); }},
      {"binding of unit 9 to \"RightUp\": no such unit", [](Set& s) { s.bindings[1].unit = 9; }},
      {"binding of unit 2 to \"RightUp\": the event does not fit the unit", [](Set& s) { s.bindings[1].unit = 2; }},
      {"binding of unit 1 to \"Clicked\": the event does not fit the unit",
       [](Set& s) { s.bindings[3].unit = 1; }},
      {"binding of unit 0 to \"Created\": the event does not fit the unit",
       [](Set& s) { s.bindings[0].event = Event::Clicked; }},
      {"binding of unit 4 to \"Gone\": no such handler", [](Set& s) { s.bindings[3].handler = "Gone"; }},
      {"binding of unit 1 to \"RightUp\": the handler takes the wrong arguments",
       [](Set& s) { s.bindings[2].handler = "RightUp"; }},
  };
  for (const auto& c : kCases) {
    // A fresh set for each case, so one fault cannot hide another.
    Set set;
    c.breakIt(set);
    const std::string fault = set.Check();
    // A sound result is an empty string, which contains no expected text, so a missed fault fails
    // here too.
    EXPECT_NE(fault.find(c.fault), std::string::npos) << "expected \"" << c.fault << "\", got \"" << fault << "\"";
  }
}

}  // namespace
}  // namespace platform::form

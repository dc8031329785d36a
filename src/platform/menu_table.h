// A menu tree as one ordered table: each item names its level, so a menu bar and the
// popup menus hidden in it are all read from the same list.
#pragma once

#include <span>
#include <string_view>

namespace velkor {

struct MenuItem {
  const char* caption;  // "-" is a separator
  int level;            // 0 top-level menu, 1 its item, 2 item of a submenu
  bool visible;
  int command;  // 0 for menus and separators
};

// The items below the top-level menu named `caption` (its children and their
// children), or an empty span. Evaluated when compiled, so a popup menu that finds
// nothing can fail the build.
constexpr std::span<const MenuItem> MenuChildren(std::span<const MenuItem> menu, std::string_view caption) {
  for (size_t i = 0; i < menu.size(); ++i) {
    if (menu[i].level != 0 || caption != menu[i].caption) continue;
    size_t end = i + 1;
    while (end < menu.size() && menu[end].level > 0) ++end;
    return menu.subspan(i + 1, end - i - 1);
  }
  return {};
}

}  // namespace velkor

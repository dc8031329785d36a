// A small modal box asking for one line of text.
#pragma once

#include <string>

namespace velkor {

enum InputBoxControl : int { kIdInputPrompt = 100, kIdInputText };

// Returns false when cancelled; `text` holds the typed text after OK.
bool ShowInputBox(const std::wstring& title, const std::wstring& prompt, std::wstring& text, bool masked);

}  // namespace velkor

#pragma once

#include <QString>

// The characters a name box keeps once it has upper-cased them: A-Z, space, apostrophe,
// parentheses, hyphen and full stop. True when text holds no other character.
bool isNameText(const QString& text);

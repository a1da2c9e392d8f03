/*
 * Passes the line to the base row first, then writes it to the label, if there is one.
 */
#include "ui/LogListItem.h"

#include "platform/ui/Text.h"

namespace vosk {

void LogListItem::SetData(const std::string& line) {
    ListItem::SetData(line);
    if (engine::Text* t = text.get()) t->SetText(line);
}

[[maybe_unused]] static const bool kLogListItemRegistered = engine::RegisterComponent<LogListItem>(
    "LogListItem", ListItem<std::string>::Fields({engine::MakeField("text", &LogListItem::text)}));

}  // namespace vosk

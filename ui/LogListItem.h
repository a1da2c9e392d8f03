/// A row of the on-screen debug log: one line, colour tags and all.
#pragma once
#include <string>

#include "foundation/ListItem.h"

namespace engine {
class Text;
}

namespace vosk {

class LogListItem : public ListItem<std::string> {
public:
    void SetData(const std::string& line) override;

    engine::Ref<engine::Text> text;
};

}  // namespace vosk

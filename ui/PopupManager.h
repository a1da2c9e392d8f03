/// The one popup service: opens popups by template name onto a stack, closes, refreshes, and
/// shows the loading overlay.
#pragma once
#include <string>

#include "foundation/Singleton.h"
#include "ui/Popup.h"
#include "ui/PopupMessage.h"

namespace vosk {

// Stand-in until the popup manager's rules are built: Open makes an inert popup of the right
// kind on its own object, nothing is stacked, and ClosePopup reports that none was open.
class PopupManager : public Singleton<PopupManager> {
public:
    void Awake() override;

    /// The popup of that template, for the caller's SetData.
    virtual Popup* Open(const std::string& name);
    /// Closes the top popup; false when none was open.
    virtual bool ClosePopup();
    virtual bool HasPopup();
    virtual void UpdateAllPopup();
    virtual void Loading();
    virtual void CloseLoading();

    void Message(const std::string& msg);
    void Message(const std::string& msg, PopupMessage::MessageCallback callback);
    virtual void Message(const std::string& msg, bool showButton, PopupMessage::MessageCallback callback);

    bool isLoading = false;
};

}  // namespace vosk

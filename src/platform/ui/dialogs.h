#pragma once

#include <functional>
#include <string>
#include <vector>

namespace ui {

class Form;

// Numbered as the ERP's clients number them (Yes is 6).
enum class ModalResult {
    None = 0,
    Ok = 1,
    Cancel = 2,
    Abort = 3,
    Retry = 4,
    Ignore = 5,
    Yes = 6,
    No = 7
};

enum class MessageKind { Warning, Information, Error, Confirmation };
enum class Buttons { Ok, YesNo, YesNoCancel };

// Standard titles: "Aviso" (warning), "Informação" (information), "Erro" (error),
// "Confirmação" (confirmation). Button captions: "OK", "&Sim", "&Não", "Cancela".
std::string standardTitle(MessageKind kind);
std::string buttonCaption(ModalResult button);

// Shows a message box through the seam and returns the button pressed (Cancel or No when the
// box is closed without a button, the last button of the set).
ModalResult messageBox(const std::string &text, MessageKind kind, Buttons buttons = Buttons::Ok);

// What would be shown: a message box, or a form shown modally.
struct DialogRequest {
    enum class Type { Message, Form };
    Type type = Type::Message;
    MessageKind kind = MessageKind::Information;
    Buttons buttons = Buttons::Ok;
    std::string title;
    std::string text;
    // For a form: the form (valid while the responder runs) and its object name.
    Form *form = nullptr;
    std::string formName;
};

// The one place message boxes and modal forms go through. A test installs a responder that
// answers instead of a real dialog; every request is recorded whether answered or shown.
//
// A modal form with a responder is shown modeless (its show and activate events run), then the
// responder is called with it and may drive it (click, type, answer nested boxes). When the form
// closed itself meanwhile, its modal result is returned; otherwise the seam hides it without the
// close question and returns the responder's answer (Cancel for None).
//
// With no responder on the offscreen or minimal platform the seam throws std::logic_error
// rather than block on a dialog nobody can answer.
class DialogSeam {
public:
    using Responder = std::function<ModalResult(const DialogRequest &)>;

    static void setResponder(Responder r);
    static void clearResponder();
    static bool hasResponder();

    static const std::vector<DialogRequest> &recorded();
    static void clearRecorded();

    static ModalResult show(const DialogRequest &request);
    // Shows the message box of the request on screen and waits for its answer, with or
    // without a responder: what show() does for a message when none answers it.
    static ModalResult showMessageBox(const DialogRequest &request);
};

// Installs a responder and clears the record for its lifetime; restores the previous responder.
class ScopedResponder {
public:
    explicit ScopedResponder(DialogSeam::Responder r);
    ~ScopedResponder();
    ScopedResponder(const ScopedResponder &) = delete;
    ScopedResponder &operator=(const ScopedResponder &) = delete;

private:
    DialogSeam::Responder previous_;
};

} // namespace ui

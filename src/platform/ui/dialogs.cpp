#include "ui/dialogs.h"

#include "ui/application.h"
#include "ui/form.h"

#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QWindow>

#include <stdexcept>

namespace ui {

namespace {

struct SeamState {
    DialogSeam::Responder responder;
    std::vector<DialogRequest> recorded;
    // The forms being shown modally, newest last.
    std::vector<QPointer<Form>> modals;
};

SeamState &seam() {
    static SeamState s;
    return s;
}

// The window a modal form must stand above: the newest modal form still on show, else the
// active window.
QWidget *raisingWindow(const Form *form) {
    const auto &modals = seam().modals;
    for (auto it = modals.rbegin(); it != modals.rend(); ++it)
        if (*it && *it != form && (*it)->isVisible())
            return it->data();
    QWidget *active = QApplication::activeWindow();
    return active && active != form ? active->window() : nullptr;
}

// Makes `form` the window manager's child of `owner`, which keeps it in front of that window
// (a maximised one included) without changing who owns the form.
void standAbove(Form &form, QWidget *owner) {
    if (!owner || !owner->windowHandle())
        return;
    form.winId();
    if (QWindow *w = form.windowHandle())
        w->setTransientParent(owner->windowHandle());
}

// A platform nobody can answer a dialog on.
bool headless() {
    const QString p = QGuiApplication::platformName();
    return !QCoreApplication::instance() || p == "offscreen" || p == "minimal";
}

std::vector<ModalResult> buttonsOf(Buttons b) {
    switch (b) {
    case Buttons::Ok:
        return {ModalResult::Ok};
    case Buttons::YesNo:
        return {ModalResult::Yes, ModalResult::No};
    case Buttons::YesNoCancel:
        return {ModalResult::Yes, ModalResult::No, ModalResult::Cancel};
    }
    return {ModalResult::Ok};
}

ModalResult realMessageBox(const DialogRequest &r) {
    QMessageBox::Icon icon = QMessageBox::Information;
    switch (r.kind) {
    case MessageKind::Warning:
        icon = QMessageBox::Warning;
        break;
    case MessageKind::Information:
        icon = QMessageBox::Information;
        break;
    case MessageKind::Error:
        icon = QMessageBox::Critical;
        break;
    case MessageKind::Confirmation:
        icon = QMessageBox::Question;
        break;
    }
    QMessageBox box(icon, QString::fromStdString(r.title), QString::fromStdString(r.text),
                    QMessageBox::NoButton, QApplication::activeWindow());
    std::vector<std::pair<QPushButton *, ModalResult>> buttons;
    for (ModalResult b : buttonsOf(r.buttons)) {
        auto role = b == ModalResult::No       ? QMessageBox::NoRole
                    : b == ModalResult::Cancel ? QMessageBox::RejectRole
                                               : QMessageBox::AcceptRole;
        buttons.emplace_back(box.addButton(QString::fromStdString(buttonCaption(b)), role), b);
    }
    box.setDefaultButton(buttons.front().first);
    box.setEscapeButton(buttons.back().first);
    box.exec();
    for (auto &[button, result] : buttons)
        if (box.clickedButton() == button)
            return result;
    return buttons.back().second;
}

} // namespace

std::string standardTitle(MessageKind kind) {
    switch (kind) {
    case MessageKind::Warning:
        return "Aviso";
    case MessageKind::Information:
        return "Informação";
    case MessageKind::Error:
        return "Erro";
    case MessageKind::Confirmation:
        return "Confirmação";
    }
    return {};
}

std::string buttonCaption(ModalResult button) {
    switch (button) {
    case ModalResult::Ok:
        return "OK";
    case ModalResult::Yes:
        return "&Sim";
    case ModalResult::No:
        return "&Não";
    case ModalResult::Cancel:
        return "Cancela";
    case ModalResult::Abort:
        return "&Anula";
    case ModalResult::Retry:
        return "&Repete";
    case ModalResult::Ignore:
        return "&Ignora";
    case ModalResult::None:
        break;
    }
    return {};
}

ModalResult messageBox(const std::string &text, MessageKind kind, Buttons buttons) {
    DialogRequest r;
    r.type = DialogRequest::Type::Message;
    r.kind = kind;
    r.buttons = buttons;
    r.title = standardTitle(kind);
    r.text = text;
    return DialogSeam::show(r);
}

ModalResult DialogSeam::showMessageBox(const DialogRequest &request) {
    return realMessageBox(request);
}

void DialogSeam::setResponder(Responder r) {
    seam().responder = std::move(r);
}

void DialogSeam::clearResponder() {
    seam().responder = nullptr;
}

bool DialogSeam::hasResponder() {
    return static_cast<bool>(seam().responder);
}

const std::vector<DialogRequest> &DialogSeam::recorded() {
    return seam().recorded;
}

void DialogSeam::clearRecorded() {
    seam().recorded.clear();
}

ModalResult DialogSeam::show(const DialogRequest &request) {
    seam().recorded.push_back(request);
    // A copy: the responder may replace itself while it runs.
    Responder responder = seam().responder;

    if (request.type == DialogRequest::Type::Message) {
        if (responder)
            return responder(request);
        if (headless())
            throw std::logic_error("No dialog responder; refusing to block on the message \"" +
                                   request.text + "\"");
        return realMessageBox(request);
    }

    if (!request.form)
        throw std::logic_error("A modal show needs a form");
    if (!responder && headless())
        throw std::logic_error("No dialog responder; refusing to block on the form " +
                               request.formName);
    QPointer<Form> form = request.form;
    if (form->modal_)
        throw std::logic_error("The form " + request.formName + " is already modal");
    form->modalResult_ = ModalResult::None;
    form->modal_ = true;
    standAbove(*form, raisingWindow(form));
    seam().modals.push_back(form);
    struct Pop {
        ~Pop() { seam().modals.pop_back(); }
    } pop;
    ModalResult answer = ModalResult::None;
    try {
        if (!responder)
            form->setWindowModality(Qt::ApplicationModal);
        form->showModeless();
        if (responder) {
            answer = responder(request);
        } else if (form && form->isVisible()) {
            QEventLoop loop;
            form->loop_ = &loop;
            loop.exec(QEventLoop::DialogExec);
            if (form)
                form->loop_ = nullptr;
        }
    } catch (...) {
        if (form) {
            form->modal_ = false;
            form->loop_ = nullptr;
            form->hideWithoutQuestion();
        }
        throw;
    }
    if (!form)
        return answer == ModalResult::None ? ModalResult::Cancel : answer;
    if (form->isVisible()) {
        // The responder left it open: end the show as a button of that result would.
        form->hideWithoutQuestion();
        form->modalResult_ = answer == ModalResult::None ? ModalResult::Cancel : answer;
    } else if (form->modalResult_ == ModalResult::None) {
        form->modalResult_ = ModalResult::Cancel;
    }
    form->modal_ = false;
    form->setWindowModality(Qt::NonModal);
    return form->modalResult_;
}

ScopedResponder::ScopedResponder(DialogSeam::Responder r) : previous_(seam().responder) {
    DialogSeam::setResponder(std::move(r));
    DialogSeam::clearRecorded();
}

ScopedResponder::~ScopedResponder() {
    DialogSeam::setResponder(std::move(previous_));
}

} // namespace ui

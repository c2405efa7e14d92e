#pragma once

#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// A form shown and active on the offscreen platform, so focus and key events behave as on a
// desktop; every dialog is answered by `answers` (in order, then Cancel) and recorded.
class KitFixture : public ::testing::Test {
public:
    void SetUp() override {
        ui::Application::instance().setExceptionHandler(
            [this](std::exception_ptr e) { errors.push_back(ui::errorText(e)); });
        responder = std::make_unique<ui::ScopedResponder>([this](const ui::DialogRequest &r) {
            if (r.type == ui::DialogRequest::Type::Form && onForm)
                return onForm(*r.form);
            if (next < answers.size())
                return answers[next++];
            return ui::ModalResult::Cancel;
        });
    }
    void TearDown() override {
        responder.reset();
        ui::Application::instance().setExceptionHandler(nullptr);
    }

    static void showActive(QWidget &w) {
        w.show();
        w.activateWindow();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    static void focus(QWidget *w) {
        w->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
    }

    std::vector<std::string> errors;
    std::vector<ui::ModalResult> answers;
    size_t next = 0;
    std::function<ui::ModalResult(ui::Form &)> onForm;
    std::unique_ptr<ui::ScopedResponder> responder;
};

// The documents panel on an empty host at 1366×768, signed in on the demo clinic, with the test's clock.
#pragma once

#include "core/diagnostics/error_message.h"
#include "core/rich_text/rich_text_content.h"
#include "core/time/app_clock.h"
#include "features/patient_documents_panel/patient_documents_panel.h"
#include "features/patient_documents_panel/widgets/document_composer.h"
#include "features/patient_documents_panel/widgets/document_library_pane.h"
#include "features/patient_documents_panel/widgets/patient_documents_panel_widget.h"

#include "manual_clock.h"
#include "screen_fixture.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QCoreApplication>
#include <QEvent>
#include <QJsonObject>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <gtest/gtest.h>

namespace oravela::tests {

// The demo patient with a document in every state.
inline QJsonObject demoDocumentsPatient(const QString& name = QStringLiteral("Ana Beatriz Souza"))
{
    return { { "id", 3 }, { "full_name", name }, { "email", "ana.souza3@exemplo.com.br" },
        { "whatsapp", "(11) 98211-1633" } };
}

class DocumentsPanelFixture : public ScreenTest
{
protected:
    void SetUp() override
    {
        scope().overrideWithValue(appClockProvider, static_cast<AppClock&>(clock));
        ScreenTest::SetUp();
        resizeWindow(1366, 768);
        session();
        host = show(new QWidget);
        new QVBoxLayout(host);
        host->layout()->setContentsMargins(0, 0, 0, 0);
    }

    void TearDown() override
    {
        // The composers write their drafts on closing, with the test's clock still there.
        delete panel;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ScreenTest::TearDown();
    }

    // Replaces the panel on the host, once its lists are read.
    PatientDocumentsPanel* openPanel(PatientDocumentsPanelInputs inputs)
    {
        delete panel;
        panel = new PatientDocumentsPanel(std::move(inputs), host);
        host->layout()->addWidget(panel);
        panel->show();
        EXPECT_TRUE(waitUntil([this] { return !panel->isLoading() && !panel->library()->list().isLoading(); }));
        return panel;
    }

    QString bodyText() const { return RichTextContent::plainTextFromController(*panel->composer()->body()).trimmed(); }
    bool noticeShown(const QString& text)
    {
        return waitUntil([&] { return notices().contains(text); });
    }
    // Waits for a notice saying that an answer was lost.
    bool lostAnswerTold()
    {
        return waitUntil([this] {
            const QStringList shown = notices();
            return std::any_of(
                shown.cbegin(), shown.cend(), [](const QString& text) { return tellsOfLostAnswer(text); });
        });
    }

    ManualClock clock;
    QPointer<QWidget> host;
    QPointer<PatientDocumentsPanel> panel;
};

} // namespace oravela::tests

/*
 * Declares the chat sheet, which holds the conversation and its input for one medical record.
 * send() changes the turns and the sending flag, and render() turns both into widgets.
 */
#pragma once

#include "core/conversation/unanswered_sends.h"
#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "features/medical_records/medical_record_slots.h"

class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace oravela {

class AppIconButton;

class ConsultationAiChatSheet : public AppDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("consultationAiChat");

    ConsultationAiChatSheet(QWidget* context, MedicalRecordPanelContext record);

    const JsonList& messages() const { return m_messages; }
    QPlainTextEdit* input() const { return m_input; }
    QCoro::Task<> send(QString text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildInput();
    void render();
    QWidget* bubble(const QJsonObject& message, QWidget* parent);
    QWidget* answerContent(const QString& answer, QWidget* parent);
    void scrollToBottom();
    void placeAtBottom(double fraction);

    MedicalRecordPanelContext m_record;
    // The turns from oldest to newest, as objects with "role" and "content"; the same form goes to
    // the service as history.
    JsonList m_messages;
    // True from the moment a question is accepted until its outcome is shown; send() ignores calls
    // meanwhile.
    bool m_sending = false;
    // A question whose answer was lost goes again under its first keys.
    UnansweredSends m_sends;
    // The sheet's share of the window's height, kept between 0.4 and 0.95.
    double m_fraction = 0.7;
    // Global y of the last drag step, or -1 when no drag is under way.
    int m_dragFrom = -1;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_list = nullptr;
    QWidget* m_sendingRow = nullptr;
    QPlainTextEdit* m_input = nullptr;
    QPushButton* m_send = nullptr;
};

} // namespace oravela

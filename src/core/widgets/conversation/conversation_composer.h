#pragma once

#include "core/widgets/foundation/app_icons.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

class QHBoxLayout;
class QPlainTextEdit;
class QStackedLayout;

namespace oravela {

class AppIconButton;
class BusySpinner;

struct ConversationComposerOptions
{
    QString placeholder = QStringLiteral("Digite uma mensagem");
    QString attachTooltip = QStringLiteral("Enviar foto ou anexo");
    bool attachments = true;
    // The microphone button stands in for the send button while nothing is typed.
    bool voiceNotes = true;
    QColor accent = QColor::fromRgba(0xFF00A884);
    int maxLines = 5;
    // The send button's tooltip while a send runs; empty keeps "Enviar".
    QString sendingTooltip = {};
    // Room kept free at the row's right end (for a button floating over the page's corner).
    int endRoom = 0;
    AppIconKind attachIcon = AppIconKind::attachFile;
    // The microphone as a plain button of its own before the field, off while a send runs; "Enviar" then
    // always shows and stays pressable on a blank field (which sends nothing).
    bool separateMicrophone = false;
    // The field outlined with 8 px corners instead of the filled pill.
    bool outlinedField = false;
};

// The bottom bar of a conversation: buttons the page adds in front, the attachment button, a text field of
// one to five lines and, at the end, "Enviar" (or the microphone while the text is blank). Enter sends and
// Shift+Enter breaks the line; the keypad's Enter and every other key reach the field as usual. While a
// send runs, sending and attaching are off and the send button turns. A bar of the page (a voice-note
// recorder) can take the row's place for a while.
class ConversationComposer : public QWidget
{
    Q_OBJECT

public:
    explicit ConversationComposer(ConversationComposerOptions options = {}, QWidget* parent = nullptr);
    ~ConversationComposer() override;

    QString text() const;
    // The caret goes after the last character.
    void setText(const QString& text);
    // A refused message back in the field, ahead of what was typed since it left, so neither is lost.
    void giveBack(const QString& refused);
    void clear();
    void focusEditor();
    QPlainTextEdit* editor() const { return m_editor; }
    // Where a page anchors what the attachment button opens (a menu of sources).
    QWidget* attachButton() const;

    void setSending(bool sending);
    bool isSending() const { return m_sending; }

    // Buttons in front of the attachment button (ready messages, templates), in the order added.
    void addLeadingWidget(QWidget* widget);
    // Buttons between the attachment button and the field (a reply suggestion).
    void addBeforeFieldWidget(QWidget* widget);
    // Buttons between the field and the send button (ready messages, a reply suggestion).
    void addAfterFieldWidget(QWidget* widget);
    // A bar shown in place of the row (ownership taken); null brings the row back and deletes the bar.
    void setReplacement(QWidget* bar);
    // The room round the composer's row (8 px on every side, plus `endRoom` at the right, unless set).
    void setRowMargins(const QMargins& margins);
    QWidget* replacement() const { return m_replacement; }

Q_SIGNALS:
    // Enter or the send button with text to send and no send running.
    void sendRequested();
    void attachRequested();
    void recordRequested();
    void textEdited(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void redraw();
    void fitEditor();
    int placeholderLines() const;
    bool canSend() const;

    ConversationComposerOptions m_options;
    QStackedLayout* m_stack;
    QWidget* m_row;
    QHBoxLayout* m_leading;
    QHBoxLayout* m_beforeField;
    QHBoxLayout* m_afterField;
    AppIconButton* m_attach;
    QPlainTextEdit* m_editor;
    AppIconButton* m_send;
    AppIconButton* m_mic;
    BusySpinner* m_spinner;
    QPointer<QWidget> m_replacement;
    bool m_sending = false;
};

} // namespace oravela

#pragma once

#include "core/utils/follow_up_timing.h"

#include <QList>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace oravela {

class AppFieldFrame;
class AppSelectField;
class FollowUpAttemptCard;

// What differs between the forms that edit follow-ups (reminder rules, the procedure guide).
struct FollowUpAttemptsEditorOptions
{
    // Object names of the inputs: "<prefix>-initial-wait", "<prefix>-attempt-count", "<prefix>-interval",
    // and "-unit" after the two timing names for their unit selects.
    QString keyPrefix = QStringLiteral("followup");
    QString waitLabel = QStringLiteral("Se não responder em:");
    // Words after the waiting time's unit, and the muted line under the row (both may be empty).
    QString waitSuffix;
    QString waitNote;
    // Title above the count row (empty: none).
    QString attemptsTitle;
    // Marks before the count title and the messages title, in the primary colour (empty: none).
    QString attemptsIcon;
    QString messagesIcon;
    // After the count with several attempts, and the label before the interval field (may be empty).
    QString pluralCountWord = QStringLiteral("vezes");
    QString intervalLabel;
    FollowUpCountRule countRule = FollowUpCountRule::clampBelowOne;
    // The most attempts the form offers (at most maxFollowUpAttempts).
    int maxAttempts = maxFollowUpAttempts;
    // Message for a count, wait or interval that is not a whole number of 1 or more (empty: not checked).
    QString positiveNumberError;
    // Message for a blank attempt text (empty: not checked).
    QString blankAttemptError;
    // The attempt's hint as the field's label (else as its placeholder), and a help line under it.
    bool labelledAttemptFields = false;
    QString attemptHelper;
    // Dividers between the three blocks.
    bool dividers = false;
    // The sentence under the count row.
    std::function<QString(const FollowUpAttemptsState&)> planText;
    // The stored text of each attempt: one added back at a place starts from the text stored there (empty
    // past the end), not from what was typed before it was taken away.
    QStringList storedAttemptTexts;
    // Called for each new attempt card, to add what goes under its field.
    std::function<void(QPlainTextEdit* field, QVBoxLayout* body)> decorateAttempt;
};

// The follow-up block of a form: the waiting time before the first follow-up, the attempt count and the
// interval (each time a number with "Horas" or "Dias"), the plan sentence, and one message card per
// attempt (1 to 10) with the add and remove buttons. The owner reads `state()` when it saves.
class FollowUpAttemptsEditor : public QWidget
{
    Q_OBJECT

public:
    explicit FollowUpAttemptsEditor(FollowUpAttemptsEditorOptions options, QWidget* parent = nullptr);
    ~FollowUpAttemptsEditor() override;

    // Replaces everything shown; the messages give the attempts (at least one, at most ten).
    void setState(const FollowUpAttemptsState& state);
    FollowUpAttemptsState state() const;
    int attemptCount() const { return int(m_cards.size()); }
    QList<QPlainTextEdit*> attemptFields() const;
    QLineEdit* countField() const { return m_count; }
    QLineEdit* waitField() const { return m_wait; }
    QLineEdit* intervalField() const { return m_interval; }

Q_SIGNALS:
    // Any text, unit or attempt changed.
    void changed();

private:
    QWidget* buildWaitBlock();
    QWidget* buildCountBlock();
    QWidget* buildMessagesBlock();
    QLineEdit* numberField(const QString& key, AppFieldFrame** frame);
    AppSelectField* unitSelect(const QString& key, FollowUpUnit* unit);
    void appendAttempt(const QString& text);
    void removeAttempt(FollowUpAttemptCard* card);
    void setCount(int count);
    void countTyped();
    void syncCountText();
    void refresh();

    FollowUpAttemptsEditorOptions m_options;
    FollowUpUnit m_waitUnit = FollowUpUnit::hours;
    FollowUpUnit m_intervalUnit = FollowUpUnit::hours;
    QLineEdit* m_wait = nullptr;
    QLineEdit* m_count = nullptr;
    QLineEdit* m_interval = nullptr;
    AppSelectField* m_waitUnitSelect = nullptr;
    AppSelectField* m_intervalUnitSelect = nullptr;
    AppFieldFrame* m_intervalFrame = nullptr;
    QLabel* m_countWord = nullptr;
    QLabel* m_intervalLabel = nullptr;
    QLabel* m_plan = nullptr;
    QLabel* m_messagesTitle = nullptr;
    QVBoxLayout* m_cardList = nullptr;
    QPushButton* m_add = nullptr;
    QList<FollowUpAttemptCard*> m_cards;
};

} // namespace oravela

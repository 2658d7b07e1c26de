#pragma once

#include "features/marketing/models/marketing_form_fields.h"

#include <QJsonObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QButtonGroup;
class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;

namespace oravela {

class AppDateField;
class AppFieldFrame;
class AppSegmentedBar;
class AppSelectField;
class AppTabChip;
class AppTimeField;

// One question of a marketing form as a respondent meets it: a section heading, or the question's input
// under its label with its explanation and, after a send was refused, "Responda esta pergunta para
// enviar". In `preview` the same picture is shown without reacting (the builder's live preview).
class MarketingQuestionView : public QWidget
{
    Q_OBJECT

public:
    enum class Mode { answer, preview };
    // A label longer than this (with its " *") goes above the input instead of inside its frame.
    static constexpr int shortLabelLength = 30;

    MarketingQuestionView(const QJsonObject& question, Mode mode, QWidget* parent = nullptr);
    ~MarketingQuestionView() override;

    const MarketingQuestion& question() const { return m_question; }
    // The answer as it is sent (text-like answers trimmed), or none.
    std::optional<QString> answer() const;
    void setSending(bool sending);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildSection();
    void buildTextLike();
    void buildChoices();
    void buildRadio(QVBoxLayout* column);
    void buildCheckboxes(QVBoxLayout* column);
    void buildYesNo(QVBoxLayout* column);
    void buildScale(QVBoxLayout* column);
    QWidget* buildSelect();
    QWidget* buildTextInput();
    QWidget* labelBlock(bool withDescription);
    void addDescriptionBelow();
    void guard(AppFieldFrame* frame);
    void showYesNo();
    void showScale();

    MarketingQuestion m_question;
    Mode m_mode;
    QVBoxLayout* m_column;
    QPointer<QLineEdit> m_line;
    QPointer<QPlainTextEdit> m_text;
    QPointer<AppDateField> m_date;
    QPointer<AppTimeField> m_time;
    QPointer<AppSelectField> m_select;
    QPointer<AppSegmentedBar> m_yesNo;
    QButtonGroup* m_radios = nullptr;
    QList<AppTabChip*> m_chips;
    QList<QWidget*> m_inputs;
    // The chosen text of a radio, select or yes/no question; the chosen number of a scale.
    std::optional<QString> m_choice;
    // The ticked options of a multiple choice, in the order they were ticked.
    QStringList m_ticked;
    bool m_sending = false;
};

} // namespace oravela

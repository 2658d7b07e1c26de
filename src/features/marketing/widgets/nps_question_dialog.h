#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"

#include <QJsonObject>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace oravela {

class AppFieldFrame;
class AppSelectField;
class AppSwitch;

// Adds or edits one extra question of an NPS survey: its text, type, whether it is required, the choices
// of a list and the ends of a scale. "Confirmar" closes only with a question that can be answered and
// says on its field what is missing; an edited question keeps the keys this dialog does not touch.
class NpsQuestionDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("nps_question");

    NpsQuestionDialog(QWidget* context, std::optional<QJsonObject> existing);

    QString type() const;
    const QStringList& options() const { return m_options; }
    void addOption();
    // The question as "Confirmar" would give it; none while it cannot be confirmed (the reason is shown).
    std::optional<QJsonObject> confirmed();

private:
    void addTypeSections();
    void showType();
    void showOptions();

    QJsonObject m_existing;
    QStringList m_options;
    QLineEdit* m_label = nullptr;
    AppFieldFrame* m_labelFrame = nullptr;
    AppSelectField* m_type = nullptr;
    AppSwitch* m_required = nullptr;
    QWidget* m_optionsSection = nullptr;
    QLabel* m_noOptions = nullptr;
    QVBoxLayout* m_optionRows = nullptr;
    QLineEdit* m_newOption = nullptr;
    QWidget* m_scaleSection = nullptr;
    QLineEdit* m_min = nullptr;
    QLineEdit* m_max = nullptr;
    AppFieldFrame* m_minFrame = nullptr;
    QLineEdit* m_minLabel = nullptr;
    QLineEdit* m_maxLabel = nullptr;
};

// The question given, or none when the dialog was cancelled.
QCoro::Task<std::optional<QJsonObject>> showNpsQuestionDialog(QWidget* context, std::optional<QJsonObject> existing);

} // namespace oravela

#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/dialogs/form_dialog_end.h"
#include "features/time_clock/models/jornada_editor_form.h"

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace oravela {

class AppMultiChipSelect;
class AppSegmentedBar;
class AppSwitch;
class SaveAction;
class WeekdayHoursEditor;

// "Horário — <name>": one member's week or monthly hour bank, participation, lateness tolerance and who is
// told of a lateness. Reads the member's setting from the members list, edits a copy and writes it back in
// one request; it closes only once that save succeeded.
class JornadaScheduleEditor : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("jornada_schedule");

    JornadaScheduleEditor(QWidget* context, qint64 userId, QString name);

    const JornadaEditorForm& form() const { return m_form; }
    WeekdayHoursEditor* weekEditor() const { return m_week; }
    QLineEdit* bankField() const { return m_bank; }
    QLineEdit* toleranceField() const { return m_tolerance; }
    AppSwitch* participatingSwitch() const { return m_participating; }
    AppSwitch* notifySwitch() const { return m_notify; }
    AppMultiChipSelect* recipientsChip() const { return m_recipients; }
    bool isReady() const;

    void chooseType(const QString& type);

    // A try whose answer was lost: the setting may be stored though the editor was left.
    std::shared_ptr<const bool> answerLost() const;

private:
    QCoro::Task<> load();
    void showState(int page);
    QWidget* buildForm();
    QWidget* buildFixedFields();
    QWidget* buildBankFields();
    QWidget* buildNoticeFields();
    void connectWeek();
    void apply(const JornadaEditorForm& form, const JsonList& members);
    void keepFooterAfterForm();
    void redraw();
    void save();

    qint64 m_userId;
    QString m_name;
    JornadaEditorForm m_form;
    QStackedWidget* m_pages;
    QLabel* m_errorText = nullptr;
    AppSegmentedBar* m_type = nullptr;
    QWidget* m_fixed = nullptr;
    QWidget* m_bankSection = nullptr;
    WeekdayHoursEditor* m_week = nullptr;
    QLineEdit* m_bank = nullptr;
    AppSwitch* m_participating = nullptr;
    QWidget* m_notifyRow = nullptr;
    AppSwitch* m_notify = nullptr;
    QWidget* m_toleranceRow = nullptr;
    QLineEdit* m_tolerance = nullptr;
    AppMultiChipSelect* m_recipients = nullptr;
    QLabel* m_recipientsHint = nullptr;
    QPushButton* m_cancel;
    QPushButton* m_saveButton;
    SaveAction* m_saveAction;
};

// Opens the editor; "Jornada atualizada" is told only once the setting was saved.
QCoro::Task<FormDialogEnd> showJornadaScheduleDialog(QWidget* context, qint64 userId, QString name);

} // namespace oravela

#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_form_dialog.h"

#include <QColor>
#include <QJsonObject>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QAbstractButton;
class QLineEdit;
class QPlainTextEdit;
class QStackedWidget;

namespace oravela {

class AppSelectField;
class AppTabBar;
class FormFieldGrid;
class AppSwitch;
class ColorSwatchButton;
class RoomWeeklySchedule;
class SaveAction;

// What the room dialog is opened with.
struct RoomConfigInputs
{
    // The unit the session works in.
    std::optional<QString> currentUnitId;
    // The room to edit; none to create one.
    std::optional<QJsonObject> existing;
    JsonList members;
    JsonList units;
};

// Creates or edits one room: name, icon, colour, unit, responsible professional, simultaneous patients,
// own confirmation message and the active flag ("Informações"), its weekly hours ("Horário", sent with
// the room) and its dated blocks ("Bloqueios", sent at once). Closes with true once the service saved the
// room.
class RoomConfigDialog : public AppFormDialog
{
    Q_OBJECT

public:
    // ModalAnswers key; the answer is a bool.
    static inline const QString dialogKey = QStringLiteral("room_config");

    RoomConfigDialog(QWidget* context, RoomConfigInputs inputs);
    ~RoomConfigDialog() override;

    bool isEditing() const { return m_existing.has_value(); }
    // The room as it would be sent now.
    QJsonObject payload() const;

    QString iconKey() const { return m_icon; }
    QColor color() const { return m_color; }
    // Set once a save's answer was lost: the room may be stored even if the dialog is then left.
    std::shared_ptr<const bool> answerLost() const { return m_answerLost; }

private:
    void readRoom();
    void addNameField();
    void addIconRow();
    void addColorRow();
    void addUnitField();
    void addResponsibleField();
    void addCapacityField();
    void addMessageField();
    void addActiveRow();
    void addTabs();
    QWidget* blocksPage();
    void setColor(const QColor& color);
    void setIcon(const QString& key);
    void pickIcon();
    void manageUnits();
    void save();

    std::optional<QJsonObject> m_existing;
    JsonList m_members;
    JsonList m_units;
    QString m_icon;
    QColor m_color;
    std::optional<QString> m_unitId;
    std::optional<qint64> m_responsibleId;
    int m_capacityValue = 1;
    std::unique_ptr<RoomWeeklySchedule> m_schedule;
    // What the dialog would have sent as it opened: an edit sends only what differs from it.
    QJsonObject m_opened;

    FormFieldGrid* m_info = nullptr;
    AppTabBar* m_tabs = nullptr;
    QStackedWidget* m_pages = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_capacity = nullptr;
    QPlainTextEdit* m_message = nullptr;
    AppSwitch* m_active = nullptr;
    AppSelectField* m_unit = nullptr;
    AppSelectField* m_responsible = nullptr;
    QAbstractButton* m_iconChip = nullptr;
    QList<ColorSwatchButton*> m_swatches;
    QPushButton* m_saveButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    SaveAction* m_saveAction = nullptr;
    std::shared_ptr<bool> m_answerLost = std::make_shared<bool>(false);
};

// Shows the dialog without blocking; true when the room was saved, false when it was left after a save whose
// answer was lost (the room may be stored), nullopt when it was closed otherwise.
QCoro::Task<std::optional<bool>> showRoomConfigDialog(QWidget* context, RoomConfigInputs inputs);

} // namespace oravela

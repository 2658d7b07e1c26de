#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_dialog.h"

#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace oravela {

class ElidedLabel;

class AppColorPickerField;
class AppDialogTitle;
class AppSelectField;
class AppSwitch;
class AppTabBar;
class SaveAction;

// What the agenda configuration of one person opens with.
struct AgendaConfigInputs
{
    // The name the agenda shows; empty for a new professional.
    QString professionalName;
    // The clinic's rooms (`id`, `name`): the default room's choices and the rooms a block may take.
    JsonList rooms;
    // The agenda professional edited; none for a new one and for a person's hours alone.
    std::optional<QJsonObject> agendaProfessional {};
    // Everyone the caller lists, by name, with who they are: only for the warning about a name that may
    // be someone already in the agenda.
    QList<QPair<QString, QString>> knownPeople {};
    // The record itself ("Informações") with the hours and blocks; otherwise only the hours and blocks.
    bool manageProfessional = false;
};

// One person in the clinic's agenda: the agenda professional record (saved with "Salvar", the dialog stays
// open) and, as tabs, the week and the dated blocks, which their editors write at each change under the
// name last saved (a new name starts them again).
class AgendaConfigDialog : public AppDialog
{
    Q_OBJECT

public:
    // ModalAnswers key; the answer is a bool (something was saved).
    static inline const QString dialogKey = QStringLiteral("agenda_config");

    AgendaConfigDialog(QWidget* context, AgendaConfigInputs inputs);

    AppTabBar* tabs() const { return m_tabs; }
    QString title() const;
    QLineEdit* nameField() const { return m_name; }
    ElidedLabel* nameWarning() const { return m_warning; }
    AppSelectField* roomField() const { return m_room; }
    QPushButton* saveButton() const { return m_save; }
    // The page of a tab, built as the dialog shows it.
    QWidget* page(int index) const;
    QString committedName() const { return m_committedName; }
    // Set once a save's answer was lost (see SaveAction::answerLost).
    std::shared_ptr<const bool> answerLost() const;
    // The labels of the tabs: "Informações" (only with `showInfo`), then the week and the blocks; shorter
    // on compact windows.
    static QStringList tabLabels(bool compact, bool showInfo);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void readRecord();
    QWidget* buildInfoTab();
    void addNameField(QVBoxLayout* form, QWidget* tab);
    void addIconField(QVBoxLayout* form, QWidget* tab);
    void addRoomField(QVBoxLayout* form);
    void buildEditors();
    void updateTitle();
    void updateWarning();
    void showRoomOptions();
    void showIcon();
    void pickIcon();
    void manageRooms();
    void save();
    QJsonObject payload() const;
    static QCoro::Task<> storeRecord(QPointer<AgendaConfigDialog> self, std::optional<QString> id, QJsonObject body);
    QString currentName() const;
    bool compactWindow() const;

    AgendaConfigInputs m_inputs;
    QStringList m_roomNames;
    JsonList m_rooms;
    std::optional<QString> m_recordId;
    // The record as the form showed it when opened or last saved: a save sends what differs from it.
    QJsonObject m_opened;
    QString m_icon;
    QString m_color;
    std::optional<QString> m_defaultRoomId;
    bool m_active = true;
    QString m_originalName;
    QString m_committedName;
    bool m_saved = false;
    bool m_compactLabels = false;
    AppDialogTitle* m_header = nullptr;
    AppTabBar* m_tabs = nullptr;
    QStackedWidget* m_pages = nullptr;
    QLineEdit* m_name = nullptr;
    ElidedLabel* m_warning = nullptr;
    QLineEdit* m_specialty = nullptr;
    QToolButton* m_iconButton = nullptr;
    AppColorPickerField* m_colorField = nullptr;
    AppSelectField* m_room = nullptr;
    AppSwitch* m_activeSwitch = nullptr;
    QPushButton* m_save = nullptr;
    SaveAction* m_saveAction = nullptr;
    QWidget* m_weekPage = nullptr;
    QWidget* m_blocksPage = nullptr;
};

// Opens the dialog. Its close button answers whether a save ever succeeded (the caller reloads only then);
// Escape answers nothing. Left after a save whose answer was lost, it answers true however it was left.
QCoro::Task<std::optional<bool>> showAgendaConfigDialog(QWidget* context, AgendaConfigInputs inputs);

} // namespace oravela

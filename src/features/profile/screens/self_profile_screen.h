/*
 * Declares the widget behind the profile screen, which splits its content into three tabs and
 * keeps both the form controls and the user data shown in them. Loading is a coroutine whose
 * result enters as a JSON object, while edits leave as small JSON objects of changes passed to
 * autoSave. Photo, stamp image and email changes have coroutines of their own. Child widgets are
 * held as raw pointers that start null, so code touching them depends on the widgets having been
 * built first.
 */
#pragma once

#include "core/json/json_read.h"
#include "features/profile/auto_save_text.h"

#include <QJsonObject>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace oravela {

class JornadaTab;
class AddressFields;
class AppImageUploadPicker;
class BusySpinner;
class RichTextController;
class StampField;
struct PickedFile;
class AppIconButton;
class AppTabBar;
class CboField;
class ProfileGettingStarted;
class Debouncer;
class PageHeader;
class PageScaffold;
class ProfileSaveQueue;
class SpecialtiesEditor;

// "Meu Perfil": the signed-in user's own data, saved field by field as the user leaves each one. Saves go
// one at a time in the order made; a refused value stays marked unsaved and goes again on the next exit.
class SelfProfileScreen : public QWidget
{
    Q_OBJECT

public:
    // Tab positions count from zero, so agendaTab = 2 is the third tab. Code that selects a tab by
    // number depends on these values matching the order in which the tabs are added.
    static constexpr int infoTab = 0;
    static constexpr int journeyTab = 1;
    static constexpr int agendaTab = 2;

    explicit SelfProfileScreen(QWidget* parent = nullptr);
    // Declared here and defined where RichTextController and Debouncer are complete types:
    // std::unique_ptr cannot delete a type that is only forward declared.
    ~SelfProfileScreen() override;

    // These accessors hand out the screen's own pointers without giving up ownership, and return
    // null while the matching widget has not been created.
    AppTabBar* tabs() const { return m_tabs; }
    AutoSaveText* nameField() const { return m_fullName; }
    AutoSaveText* phoneField() const { return m_phone; }
    AutoSaveText* cpfField() const { return m_cpf; }
    AddressFields* addressBlock() const { return m_address; }
    SpecialtiesEditor* specialtiesEditor() const { return m_areasEditor; }
    CboField* cboField() const { return m_cbo; }
    ProfileGettingStarted* gettingStarted() const { return m_start; }
    StampField* stampField() const { return m_stamp; }
    AppImageUploadPicker* photoPicker() const { return m_photo; }
    bool isSaving() const;

    void load();
    // Sends the pending specialties now (what leaving the editor does).
    void saveSpecialties();

Q_SIGNALS:
    void navigationRequested(const QString& location);

private:
    void build();
    QWidget* buildInfoTab();
    void addIdentity(QVBoxLayout* column, QWidget* parent);
    void addRegistration(QVBoxLayout* column, QWidget* parent);
    void addAccess(QVBoxLayout* column, QWidget* parent);
    // changesOf turns the field's text into the JSON object of changes to save, so one builder
    // serves fields that are stored under different keys.
    AutoSaveText* addAutoSave(QVBoxLayout* column, QWidget* parent, const QString& label, const QString& helper,
        std::function<QJsonObject(const QString&)> changesOf);
    QCoro::Task<> fetch();
    void applyLoaded(const QJsonObject& user);
    void rebuildAddress(const QJsonValue& stored);
    void rebuildSpecialties();
    void rebuildAgenda();
    void showJourney();
    // The changes are taken by value, so the caller's object need not outlive the call. Leaving
    // out settled passes an empty callback, which must be tested before it is invoked.
    void autoSave(QJsonObject changes, AutoSaveText::Settled settled = {});
    void applyUser(const QJsonObject& user);
    void specialtiesChanged(const JsonList& specialties);
    QCoro::Task<> changeEmail();
    // After a write whose answer was lost: the user the service holds, shown (typed fields left as they are).
    QCoro::Task<> showStoredUser();
    void redrawHeader();
    QWidget* buildPhotoColumn(QWidget* parent);
    // The file is taken by value because a coroutine can outlive its caller's arguments; a
    // reference parameter could dangle after the first suspension.
    QCoro::Task<> uploadPhoto(PickedFile file);
    QCoro::Task<> removePhoto();
    void applyStamp(const QJsonObject& user, bool loaded);
    void saveStampHtml();
    void changeStampMode(const QString& mode);
    QCoro::Task<> pickStampImage();
    QCoro::Task<> removeStampImage();
    // Takes the flag by reference, so one method can serve separate flags such as m_photoBusy and
    // m_stampBusy.
    void setBusy(bool& flag, bool busy);

    PageScaffold* m_scaffold = nullptr;
    PageHeader* m_header = nullptr;
    AppIconButton* m_refresh = nullptr;
    AppTabBar* m_tabs = nullptr;
    QStackedWidget* m_pages = nullptr;
    AutoSaveText* m_fullName = nullptr;
    AutoSaveText* m_displayName = nullptr;
    AutoSaveText* m_cpf = nullptr;
    AutoSaveText* m_phone = nullptr;
    AutoSaveText* m_council = nullptr;
    CboField* m_cbo = nullptr;
    ProfileGettingStarted* m_start = nullptr;
    QLineEdit* m_email = nullptr;
    QVBoxLayout* m_addressSlot = nullptr;
    AddressFields* m_address = nullptr;
    QVBoxLayout* m_specialtiesSlot = nullptr;
    SpecialtiesEditor* m_areasEditor = nullptr;
    QVBoxLayout* m_agendaColumn = nullptr;
    QWidget* m_agendaBody = nullptr;
    QVBoxLayout* m_journeyColumn = nullptr;
    QWidget* m_journeyBody = nullptr;
    // QPointer turns null by itself when the tab is destroyed, unlike the raw widget pointers
    // around it.
    QPointer<JornadaTab> m_journey;
    AppImageUploadPicker* m_photo = nullptr;
    BusySpinner* m_photoSpinner = nullptr;
    StampField* m_stamp = nullptr;
    // Destroyed with the other members, before the QWidget base destructor deletes the remaining
    // child widgets.
    std::unique_ptr<RichTextController> m_stampController;
    QString m_stampMode = QStringLiteral("text");
    bool m_photoBusy = false;
    bool m_stampBusy = false;
    // A non-owning reference that can become null during the screen's life, so it needs a check
    // before use.
    QPointer<ProfileSaveQueue> m_saves;
    std::unique_ptr<Debouncer> m_specialtiesTimer;
    // Empty means no id is known, which stays distinct from an id of 0.
    std::optional<qint64> m_userId;
    QString m_name;
    QString m_agendaName;
    QString m_emailText;
    JsonList m_specialties;
    // Starts as the JSON text of an empty array, the same state as the initially empty
    // m_specialties.
    QString m_lastSavedSpecialties = QStringLiteral("[]");
    // True from construction, so the screen counts as loading before the first load() call.
    bool m_loading = true;
    quint64 m_loadTicket = 0;
};

} // namespace oravela

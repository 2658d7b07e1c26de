#pragma once

#include "core/async/latest_value_writer.h"
#include "core/json/json_read.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <map>
#include <memory>

class QLabel;
class QLineEdit;
class QListView;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QStandardItemModel;

namespace oravela {

class BusyButtonIcon;

class ErrorState;

struct PatientDiaryInputs
{
    QString patientId;
    bool canWrite = false;
    // Moves the record to its treatment tab; no shortcut without it.
    std::function<void()> openTreatment = {};
    // The patient's quick dialogs, opened over the panel given; each shortcut is shown only when given.
    std::function<void(QWidget*)> openTask = {};
    std::function<void(QWidget*)> openFinancial = {};
    std::function<void(QWidget*)> openLegal = {};
    std::function<void(QWidget*)> openDocuments = {};
};

// The patient's diary: a log of short dated notes, newest at the bottom beside the composer, with a search,
// the pinned notes apart and an edit dialog for each note.
class PatientDiaryPanel : public QWidget
{
    Q_OBJECT

public:
    explicit PatientDiaryPanel(PatientDiaryInputs inputs, QWidget* parent = nullptr);
    ~PatientDiaryPanel() override;

    const JsonList& entries() const { return m_entries; }
    bool isLoaded() const { return m_loaded; }
    QListView* entryList() const { return m_list; }
    QListView* pinnedList() const { return m_pinnedList; }
    QLineEdit* searchField() const { return m_search; }
    QPlainTextEdit* composer() const { return m_composer; }
    // The entry at a row of the main list as shown (searched).
    QJsonObject shownEntry(int row) const;
    void togglePin(const QJsonObject& entry);
    QCoro::Task<> edit(QJsonObject entry);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildShortcuts(class QVBoxLayout* column);
    void load();
    void redraw();
    void fill(QStandardItemModel* model, const JsonList& entries) const;
    void scrollToEnd();
    QCoro::Task<> send();
    QJsonObject selectedEntry() const;
    LatestValueWriter<bool>& pinWriter(const QJsonObject& entry);
    QCoro::Task<void> sendPin(QString patientId, QString entryId, bool pinned);

    PatientDiaryInputs m_inputs;
    JsonList m_entries;
    JsonList m_shown;
    bool m_loadStarted = false;
    bool m_loaded = false;
    bool m_failed = false;
    bool m_sending = false;
    bool m_pinnedCollapsed = false;
    // One per note pinned, kept while the panel lives: a write may still run for a note already deleted.
    std::map<QString, std::unique_ptr<LatestValueWriter<bool>>> m_pinWriters;

    QLineEdit* m_search = nullptr;
    QPushButton* m_pinnedHeader = nullptr;
    QListView* m_pinnedList = nullptr;
    QStandardItemModel* m_pinnedModel = nullptr;
    QStackedWidget* m_body = nullptr;
    ErrorState* m_error = nullptr;
    QLabel* m_empty = nullptr;
    QListView* m_list = nullptr;
    QStandardItemModel* m_model = nullptr;
    QPushButton* m_pin = nullptr;
    QPushButton* m_edit = nullptr;
    QPlainTextEdit* m_composer = nullptr;
    QPushButton* m_send = nullptr;
    BusyButtonIcon* m_sendBusy = nullptr;
};

} // namespace oravela

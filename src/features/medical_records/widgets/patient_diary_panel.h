#pragma once

#include "core/api/latest_value_writer.h"
#include "core/api/write_action.h"
#include "core/json/json_read.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <map>
#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace oravela {

class BusyButtonIcon;
class DiaryBubbleList;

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

// The patient's diary: a log of short dated notes as bubbles, newest at the bottom beside the composer, with a
// search, the pinned notes apart, and on every bubble its star and (with the right to write) its pencil.
class PatientDiaryPanel : public QWidget
{
    Q_OBJECT

public:
    explicit PatientDiaryPanel(PatientDiaryInputs inputs, QWidget* parent = nullptr);
    ~PatientDiaryPanel() override;

    const JsonList& entries() const { return m_entries; }
    bool isLoaded() const { return m_loaded; }
    bool isSending() const { return m_sending; }
    DiaryBubbleList* entryList() const { return m_list; }
    DiaryBubbleList* pinnedList() const { return m_pinnedList; }
    QLineEdit* searchField() const { return m_search; }
    QPlainTextEdit* composer() const { return m_composer; }
    void togglePin(const QJsonObject& entry);
    QCoro::Task<> edit(QJsonObject entry);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildShortcuts(class QVBoxLayout* column);
    void load();
    void redraw();
    // After a reload, the pins not being written show what the service holds.
    void readAgainWhenIdle();
    void followStoredPins();
    void scrollToEnd();
    QCoro::Task<> send();
    LatestValueWriter<bool>& pinWriter(const QJsonObject& entry);
    QCoro::Task<void> sendPin(QString patientId, QString entryId, bool pinned);

    PatientDiaryInputs m_inputs;
    JsonList m_entries;
    bool m_loadStarted = false;
    bool m_loaded = false;
    bool m_failed = false;
    bool m_sending = false;
    // A note whose answer was lost, sent again unchanged, goes under the key it had: it is not stored twice.
    WriteAction m_sendWrites;
    QString m_lostNote;
    // Counts the changes made to the list here, so that a read begun before one does not undo it.
    int m_changes = 0;
    bool m_pinnedCollapsed = false;
    // One per note pinned, kept while the panel lives: a write may still run for a note already deleted.
    std::map<QString, std::unique_ptr<LatestValueWriter<bool>>> m_pinWriters;

    QLineEdit* m_search = nullptr;
    QPushButton* m_pinnedHeader = nullptr;
    DiaryBubbleList* m_pinnedList = nullptr;
    QStackedWidget* m_body = nullptr;
    ErrorState* m_error = nullptr;
    QLabel* m_empty = nullptr;
    DiaryBubbleList* m_list = nullptr;
    QPlainTextEdit* m_composer = nullptr;
    QPushButton* m_send = nullptr;
    BusyButtonIcon* m_sendBusy = nullptr;
};

} // namespace oravela

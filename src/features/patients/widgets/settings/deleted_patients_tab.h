#pragma once

#include "core/json/json_read.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace oravela {

class ClinicClock;

// The hub's "Excluídos": patients deleted in the last 60 days, restored one at a time; a record that left
// through a merge comes back by undoing the merge, after a question.
class DeletedPatientsTab : public QWidget
{
    Q_OBJECT

public:
    using Changed = std::function<QCoro::Task<>()>;

    explicit DeletedPatientsTab(Changed onPatientsChanged, QWidget* parent = nullptr);

    bool isLoading() const { return m_loading; }
    bool isRestoring() const { return !m_restoring.isEmpty(); }
    const JsonList& entries() const { return m_entries; }
    // The lines under the name, deletion time on the clinic's clock.
    static QStringList detailLines(const QJsonObject& entry, const ClinicClock& clock);

    void restore(const QJsonObject& entry);

private:
    void load();
    void redraw();
    QWidget* entryRow(const QJsonObject& entry);
    void sendRestore(const QJsonObject& entry);

    Changed m_onPatientsChanged;
    bool m_loading = true;
    bool m_failed = false;
    QString m_restoring;
    JsonList m_entries;
    QLabel* m_status = nullptr;
    QPushButton* m_retry = nullptr;
    QVBoxLayout* m_rows = nullptr;
};

} // namespace oravela

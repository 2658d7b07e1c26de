#pragma once

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace oravela {

// The frame of the settings hub's lists read from the service (the deleted patients, the repeated records):
// an intro, a line that says the list is loading, failed or holds nothing, "Tentar novamente" after a
// failure, and the rows. Each list loads and fills its rows itself.
class PatientSettingsList : public QWidget
{
    Q_OBJECT

public:
    // Told when the patients changed here (restored, merged), so the register reloads.
    using Changed = std::function<QCoro::Task<>()>;

    bool isLoading() const { return m_phase == Phase::loading; }

protected:
    enum class Phase { loading, failed, shown };

    PatientSettingsList(const QString& objectName, const QString& intro, Changed onPatientsChanged, QWidget* parent);

    virtual void load() = 0;
    // A line under the intro (the count of what was found).
    QLabel* addLine();
    QVBoxLayout* rows() const { return m_rows; }
    Phase phase() const { return m_phase; }
    void setPhase(Phase phase) { m_phase = phase; }
    // Empties the rows and shows the phase: a spinner while loading, `failed` with "Tentar novamente", or
    // `empty` when shown with nothing to list (`hasRows` false).
    void showPhase(const QString& failed, const QString& empty, bool hasRows);
    // Runs the owner's callback, then `then`.
    void tellPatientsChanged(std::function<void()> then);

private:
    Changed m_onPatientsChanged;
    Phase m_phase = Phase::loading;
    QVBoxLayout* m_column = nullptr;
    QLabel* m_status = nullptr;
    QWidget* m_spinner = nullptr;
    QPushButton* m_retry = nullptr;
    QVBoxLayout* m_rows = nullptr;
};

} // namespace oravela

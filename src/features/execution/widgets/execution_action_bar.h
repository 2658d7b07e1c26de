#pragma once

#include <QWidget>

class QPushButton;

namespace oravela {

class BusySpinner;

// What the action bar shows.
struct ExecutionActionState
{
    bool lastTab = false;
    bool submitting = false;
    int extraCount = 0;
    // False while a material needs more than its stock, or without the right to execute.
    bool canExecute = true;
    bool canAdvance = true;
};

// "Cancelar" and "Avançar" through the tabs; on the last tab "Executar e assinar" and "Executar serviço"
// instead of "Avançar".
class ExecutionActionBar final : public QWidget
{
    Q_OBJECT

public:
    explicit ExecutionActionBar(QWidget* parent = nullptr);

    void setState(const ExecutionActionState& state);
    QPushButton* executeButton() const { return m_execute; }
    QPushButton* executeAndSignButton() const { return m_executeSign; }
    // Shown on the execute button while the execution is being sent.
    bool showsSpinner() const;

Q_SIGNALS:
    void cancelRequested();
    void nextRequested();
    void executeRequested();
    void executeAndSignRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void apply();

    ExecutionActionState m_state;
    QPushButton* m_cancel;
    QPushButton* m_next;
    QPushButton* m_execute;
    QPushButton* m_executeSign;
    BusySpinner* m_spinner;
};

} // namespace oravela

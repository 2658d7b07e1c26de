#pragma once

#include <QWidget>

class QPushButton;

namespace oravela {

// The edit page's row of "Cancelar", "Voltar" and "Avançar" (or "Salvar alterações" on the last step). On a
// page narrower than 600 px the buttons wrap at its right; wider, "Cancelar" stands at the left and the row
// keeps clear of the floating recording panel while a recording shows it.
class BudgetStepNavigation : public QWidget
{
    Q_OBJECT

public:
    static constexpr int wrapBelow = 600;
    // The right margin while the recording panel shows, and otherwise.
    static constexpr int besideRecording = 328;
    static constexpr int plainMargin = 76;

    explicit BudgetStepNavigation(int stepCount, QWidget* parent = nullptr);

    void setStep(int step);
    void setSaving(bool saving);
    bool isWrapped() const { return m_wrapped; }
    int rightMargin() const;
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* backButton() const { return m_back; }
    QPushButton* forwardButton() const { return m_forward; }

Q_SIGNALS:
    void cancelRequested();
    void backRequested();
    void forwardRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange(bool wrapped);
    void showButtons();

    int m_stepCount;
    int m_step = 0;
    bool m_wrapped = false;
    bool m_arranged = false;
    QPushButton* m_cancel;
    QPushButton* m_back;
    QPushButton* m_forward;
};

} // namespace oravela

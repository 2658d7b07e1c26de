#pragma once

#include <QWidget>

class QBoxLayout;
class QPushButton;

namespace oravela {

// The bar at the end of the patient form: cancel, the optional registration-link button and the submit
// button. From 560 wide one right-aligned line that wraps when the buttons do not fit; below, cancel and
// submit on a line with the link under.
class PatientFormActions : public QWidget
{
    Q_OBJECT

public:
    PatientFormActions(QPushButton* submitButton, bool showGenerateLink, QWidget* parent);

    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* linkButton() const { return m_link; }
    bool isSingleLine() const { return m_singleLine; }

Q_SIGNALS:
    void cancelRequested();
    void generateLinkRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange(bool singleLine);

    QPushButton* m_cancel;
    QPushButton* m_link = nullptr;
    QPushButton* m_submit;
    QBoxLayout* m_layout;
    QWidget* m_line;
    bool m_singleLine = false;
    bool m_arranged = false;
};

} // namespace oravela

#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace oravela {

class PageScaffold;

// "Claude e ChatGPT": how to connect outside AI assistants to the help connector. No service call: fixed
// texts, pages opened in the browser and the connector's address to copy.
class AiAssistantsSettingsTab : public QWidget
{
    Q_OBJECT

public:
    explicit AiAssistantsSettingsTab(QWidget* parent = nullptr);

    QPushButton* otherWayToggle() const { return m_toggle; }
    QWidget* otherWayBody() const { return m_otherWay; }

    // A filled button opening `address`; the assistant's mark stands for addresses on its site.
    static QPushButton* directoryButton(const QString& label, const QString& address, QWidget* parent);

private:
    QWidget* buildCard();
    QWidget* buildOtherWay(QWidget* parent);

    PageScaffold* m_scaffold;
    QPushButton* m_toggle = nullptr;
    QWidget* m_otherWay = nullptr;
};

} // namespace oravela

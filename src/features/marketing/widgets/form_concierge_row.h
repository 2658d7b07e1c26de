#pragma once

#include <QJsonObject>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>

class QLabel;
class QPushButton;

namespace oravela {

// The builder's row "Zurodivir deste formulário": the summary of the form's follow-up settings and
// "Configurar", which opens the concierge dialog with the forms' texts and the clinic's members (none when
// they cannot be read). A settings map edited there goes to `changed`; nothing is sent until the form is.
class FormConciergeRow : public QWidget
{
    Q_OBJECT

public:
    FormConciergeRow(QJsonObject concierge, std::function<void(const QJsonObject&)> changed, QWidget* parent = nullptr);

    QPushButton* configureButton() const { return m_configure; }
    QString summary() const;

    // A form without settings is stored with these: the concierge off, every follow-up key at its default.
    static QJsonObject defaultSettings();

private:
    QCoro::Task<> configure();

    QJsonObject m_concierge;
    std::function<void(const QJsonObject&)> m_changed;
    QLabel* m_summary;
    QPushButton* m_configure;
};

} // namespace oravela

#pragma once

#include "core/widgets/foundation/pressable_widget.h"

#include <QJsonObject>
#include <qcoro/qcorotask.h>

#include <functional>

class QLabel;

namespace oravela {

// The builder's row "Zurodivir deste formulário" with the summary of the form's follow-up settings; a click
// on the row (or Enter/Space) opens the concierge dialog with the forms' texts and the clinic's members (none
// when they cannot be read), once at a time. A settings map edited there goes to `changed`; nothing is sent
// until the form is.
class FormConciergeRow : public PressableWidget
{
    Q_OBJECT

public:
    FormConciergeRow(QJsonObject concierge, std::function<void(const QJsonObject&)> changed, QWidget* parent = nullptr);

    QString summary() const;
    // While its dialog loads or is open, the row takes no other click.
    bool isConfiguring() const { return m_configuring; }

    // A form without settings is stored with these: the concierge off, every follow-up key at its default.
    static QJsonObject defaultSettings();

protected:
    bool takesPresses() const override { return !m_configuring; }
    void paintEvent(QPaintEvent* event) override;

private:
    QCoro::Task<> configure();

    QJsonObject m_concierge;
    std::function<void(const QJsonObject&)> m_changed;
    QLabel* m_summary;
    bool m_configuring = false;
};

} // namespace oravela

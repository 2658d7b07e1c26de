#pragma once

#include "core/widgets/data/app_surface_card.h"

#include <QJsonObject>
#include <qcoro/qcorotask.h>

#include <functional>

class QLayout;
class QPushButton;

namespace oravela {

// What a button of a number's card asks for.
enum class WhatsAppCardAction { repair, refreshStatus, connect, disconnect, validate, edit, remove };

struct WhatsAppInstanceCardInputs
{
    bool canWrite = false;
    bool canDelete = false;
    bool evolutionConfigured = false;
    // A status refresh or validation of this number is running.
    bool busy = false;
    std::function<void(const QJsonObject& instance, WhatsAppCardAction action)> run;
    // The screen's reload, awaited by the label switch.
    std::function<QCoro::Task<>()> reload;
};

// One WhatsApp number: its name, number and provider, the connection badge, the units it serves, the warning
// of a dropped session, the label switch and, with the write right, the buttons of its state.
class WhatsAppInstanceCard : public AppSurfaceCard
{
    Q_OBJECT

public:
    WhatsAppInstanceCard(QJsonObject instance, WhatsAppInstanceCardInputs inputs, QWidget* parent = nullptr);

    const QJsonObject& instance() const { return m_instance; }
    // The buttons shown, in order, by label.
    QStringList buttonLabels() const;
    QPushButton* button(const QString& label) const;

private:
    QWidget* buildHeader(QWidget* parent);
    QWidget* buildUnits(QWidget* parent);
    QWidget* buildFailingBox(QWidget* parent);
    QWidget* buildButtons(QWidget* parent);
    QPushButton* addButton(QLayout* row, const QString& label, const QString& icon, const char* style,
        WhatsAppCardAction action, bool showsBusy = false);

    QJsonObject m_instance;
    WhatsAppInstanceCardInputs m_inputs;
    QList<QPushButton*> m_buttons;
};

} // namespace oravela

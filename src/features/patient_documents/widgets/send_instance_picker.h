#pragma once

#include "core/json/json_read.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QPushButton;

namespace oravela {

class AppDialog;
class AppSelectField;

// The clinic's sending number in a send form: the automatic choice first, then each connected number.
// While no number is connected it offers "Reconectar WhatsApp": the first disconnected QR-paired number is
// paired again (the numbers are then read again), or, with none to pair, the form closes and the WhatsApp
// settings open. A failed list leaves the automatic choice alone, without the offer.
class SendInstancePicker : public QWidget
{
    Q_OBJECT

public:
    SendInstancePicker(const QString& label, AppDialog* form, QWidget* parent = nullptr);

    AppSelectField* field() const { return m_field; }
    QPushButton* reconnectButton() const { return m_reconnect; }
    bool isLoading() const { return m_loading; }
    // The number chosen; none for the automatic choice.
    std::optional<QString> chosenInstanceId() const;

    QCoro::Task<> load();
    QCoro::Task<> reconnect();

private:
    void redraw();

    QPointer<AppDialog> m_form;
    JsonList m_instances;
    bool m_loading = true;
    bool m_failed = false;
    AppSelectField* m_field = nullptr;
    QPushButton* m_reconnect = nullptr;
};

} // namespace oravela

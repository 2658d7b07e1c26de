#pragma once

#include "core/json/json_read.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QStackedLayout;

namespace oravela {

class AppIconButton;
class AppSelectField;
class BusySpinner;

// The number that sends the next reply: "Padrão" (the service's default) or one of the clinic's WhatsApp
// numbers. It keeps no choice of its own: the owner hands the chosen id in and hears every new choice. A
// clinic with one number or none, or numbers that did not load, shows nothing.
class SenderInstanceSelector : public QWidget
{
    Q_OBJECT

public:
    explicit SenderInstanceSelector(QWidget* parent = nullptr);

    void setSelectedInstanceId(const std::optional<QString>& id);
    const JsonList& instances() const { return m_instances; }
    bool isLoading() const { return m_loading; }
    // Shows the choice (a list of two or more numbers has loaded).
    bool offersChoice() const { return !m_loading && m_instances.size() > 1; }
    AppSelectField* dropDown() const { return m_dropDown; }
    AppIconButton* compactButton() const { return m_compact; }
    // The entries as offered: "Padrão" first (no value), then each number.
    QList<std::pair<std::optional<QString>, QString>> entries() const;

Q_SIGNALS:
    void instanceChosen(const std::optional<QString>& id);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QCoro::Task<> load();
    void redraw();
    void openCompactMenu();

    QStackedLayout* m_stack;
    BusySpinner* m_spinner;
    AppSelectField* m_dropDown;
    AppIconButton* m_compact;
    QWidget* m_nothing;
    JsonList m_instances;
    std::optional<QString> m_selected;
    bool m_loading = true;
};

} // namespace oravela

#pragma once

#include "core/json/json_read.h"

#include <QSet>
#include <QString>
#include <QWidget>

class QAbstractButton;
class QVBoxLayout;

namespace oravela {

class AppIconButton;

// "Recorrências e parcelas". Loaded only once the tab is opened (most visits never do), and again whenever
// the page reloads, since ending or re-splitting changes the schedule too.
class ExpenseControlSection : public QWidget
{
    Q_OBJECT

public:
    explicit ExpenseControlSection(QWidget* parent = nullptr);

    // The page loaded again: the lists are fetched anew when next shown (at once when shown now).
    void invalidate();
    void load();
    bool isLoaded() const { return m_loaded; }
    const JsonList& recurrences() const { return m_recurrences; }

signals:
    void reloadRequested();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void redraw();
    QWidget* recurrenceRow(const QJsonObject& recurrence);
    void confirmEnd(const QJsonObject& recurrence, QAbstractButton* button);
    void resplit(const QJsonObject& series);

    JsonList m_recurrences;
    JsonList m_series;
    bool m_loaded = false;
    bool m_loading = false;
    bool m_arrived = false;
    // Why the lists never came: shown with a retry in their place rather than as empty lists.
    QString m_failure;
    // Recurrences whose end is asked or under way: a second "Encerrar" meanwhile does nothing.
    QSet<QString> m_ending;
    AppIconButton* m_refresh;
    QVBoxLayout* m_body;
};

} // namespace oravela

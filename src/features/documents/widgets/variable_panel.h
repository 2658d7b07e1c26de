#pragma once

#include "features/documents/models/variable_panel_rows.h"

#include <QFrame>
#include <QPointer>
#include <QRect>
#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QListWidget;

namespace oravela {

class AppTabBar;

// The floating list of placeholders by group, with each one's value for the current document and a
// search over labels and values. It closes with the picked key, or with none on a click outside it.
class VariablePanel : public QFrame
{
    Q_OBJECT

public:
    // ModalAnswers key; the answer is the picked key (text).
    static inline const QString dialogKey = QStringLiteral("variable_panel");

    VariablePanel(std::optional<VariableValues> values, bool disableEmpty, QWidget* parent);

    QLineEdit* searchField() const { return m_search; }
    QListWidget* list() const { return m_list; }
    const QList<VariablePanelRow>& shownRows() const { return m_rows; }
    void selectGroup(int group);
    // Picks the row shown at `index` when it is available.
    void pickRow(int index);
    // Places the panel by `anchor` (in `window`'s coordinates), as tall as what it shows; again after each redraw.
    void place(QWidget* window, const QRect& anchor);

    // Opens the panel anchored to `button`; answers the picked key.
    static QCoro::Task<std::optional<QString>> pick(
        QWidget* button, std::optional<VariableValues> values, bool disableEmpty = true);

Q_SIGNALS:
    void finished(const QString& key);

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void redraw();
    int contentHeight() const;
    void fitToContent();
    void finish(const QString& key);

    std::optional<VariableValues> m_values;
    bool m_disableEmpty;
    int m_group = 0;
    bool m_finished = false;
    QList<VariablePanelRow> m_rows;
    QLineEdit* m_search = nullptr;
    AppTabBar* m_tabs = nullptr;
    QWidget* m_divider = nullptr;
    QListWidget* m_list = nullptr;
    QLabel* m_empty = nullptr;
    QPointer<QWidget> m_window;
    QRect m_anchor;
};

} // namespace oravela

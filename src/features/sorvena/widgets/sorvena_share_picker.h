#pragma once

#include <QList>
#include <QPair>
#include <QStringList>
#include <QWidget>

#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace oravela {

// A titled set of toggle chips for what goes along with a referral (record entries, exams): a thin bar
// while the list loads, a muted text when it is empty. The chosen ids keep the order they were chosen in.
class SorvenaSharePicker : public QWidget
{
    Q_OBJECT

public:
    using Item = QPair<QString, QString>; // id, label

    // `iconName`: the mark of every chip (a document, a file).
    SorvenaSharePicker(const QString& title, const QString& emptyText, const QString& iconName, bool offersAll,
        QWidget* parent = nullptr);

    // None: still loading.
    void setItems(const std::optional<QList<Item>>& items);
    const QStringList& chosen() const { return m_chosen; }
    void clearChosen();

private:
    void toggle(const QString& id, bool on);
    void chooseAll();
    void redraw();

    QString m_iconName;
    bool m_offersAll;
    std::optional<QList<Item>> m_items;
    QStringList m_chosen;
    QPushButton* m_all = nullptr;
    QProgressBar* m_progress;
    QLabel* m_empty;
    QWidget* m_chips;
};

} // namespace oravela

#pragma once

#include <QHash>
#include <QList>
#include <QWidget>

#include <utility>

namespace oravela {

class AppTabChip;
class FlowLayout;

// The history's sub-tabs ("Médico", "Triagem", "Outros", "Tudo") with their counts, laid out by the width they
// are given: on one line with a check on the chosen one when they fit so, else tighter, else each label over
// its count in smaller type; lines wrap when even that does not fit.
class HistoryOriginChips : public QWidget
{
    Q_OBJECT

public:
    enum class Arrangement { wide, compact, stacked };

    explicit HistoryOriginChips(QWidget* parent = nullptr);

    // Labels by key, in their order; a count is shown when above 0.
    void setChips(
        const QList<std::pair<QString, QString>>& labels, const QHash<QString, int>& counts, const QString& selected);
    Arrangement arrangement() const { return m_arrangement; }
    QList<AppTabChip*> chips() const { return m_chips; }
    // What the chips would take on one line in that arrangement.
    int lineWidth(Arrangement arrangement);

Q_SIGNALS:
    // A chip was tapped, the chosen one too.
    void chosen(const QString& key);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange(int width);
    void apply(Arrangement arrangement);

    QList<AppTabChip*> m_chips;
    QList<std::pair<QString, QString>> m_labels;
    QHash<QString, int> m_counts;
    FlowLayout* m_flow;
    Arrangement m_arrangement = Arrangement::wide;
};

} // namespace oravela

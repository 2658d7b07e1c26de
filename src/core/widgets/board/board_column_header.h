#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace oravela {

// A button of a column's tools (edit-board mode): the key it reports, its icon and its tooltip.
struct BoardColumnTool
{
    QString key;
    QString icon;
    QString tooltip;
};

// How a board draws its columns' heads: the dot's side, and the count as plain muted text or as a neutral badge;
// the colour's share of the fill, a band of the full colour along the top (0: none), the corners and the name's
// weight.
struct BoardColumnHeaderLook
{
    int dotSize = 10;
    bool countAsBadge = false;
    double fillOpacity = 0.15;
    int topBand = 0;
    int cornerRadius = 8;
    QFont::Weight nameWeight = QFont::Medium;
};

// The head of a board column on its colour (15 % unless the look says otherwise), or on the soft surface without one: a
// dot in the colour, the name cut with "…", the number of cards shown, then the screen's own controls; under it, when
// given, a note and the column's tools in a right-aligned row that wraps.
class BoardColumnHeader : public QWidget
{
    Q_OBJECT

public:
    BoardColumnHeader(const QString& name, std::optional<QColor> color, int count, QWidget* parent = nullptr);
    BoardColumnHeader(const QString& name, std::optional<QColor> color, int count, BoardColumnHeaderLook look,
        QWidget* parent = nullptr);

    // Controls after the count (ownership taken).
    void setTrailing(const QList<QWidget*>& controls);
    void setTools(const QList<BoardColumnTool>& tools);
    // A small semi-bold line under the name row (a column's sum); empty removes it.
    void setNote(const QString& note);
    std::optional<QColor> color() const { return m_color; }

Q_SIGNALS:
    void toolTriggered(const QString& key);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QColor> m_color;
    BoardColumnHeaderLook m_look;
    QVBoxLayout* m_column;
    QHBoxLayout* m_row;
    QWidget* m_tools = nullptr;
    QLabel* m_note = nullptr;
};

} // namespace oravela

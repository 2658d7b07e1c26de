#pragma once

#include <QWidget>

namespace oravela {

// The first fields of the rule form, arranged by the room the form gives them: one row from 900 px (title and
// number stretching, the advance, unit and time at their widths), two rows from 520 px (title and number, then
// advance, unit and time), stacked below that.
class ReminderRuleBasics : public QWidget
{
    Q_OBJECT

public:
    enum class Arrangement { oneRow, twoRows, stacked };
    struct Fields
    {
        QWidget* title;
        QWidget* advance;
        QWidget* unit;
        QWidget* time;
        QWidget* instance;
    };

    explicit ReminderRuleBasics(Fields fields, QWidget* parent = nullptr);

    static Arrangement arrangementFor(int width);
    Arrangement arrangement() const { return m_arrangement; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange(Arrangement arrangement);
    void fix(QWidget* field, int width) const;

    Fields m_fields;
    Arrangement m_arrangement = Arrangement::stacked;
    bool m_arranged = false;
};

} // namespace oravela

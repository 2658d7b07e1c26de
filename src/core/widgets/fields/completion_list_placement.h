#pragma once

#include <QObject>
#include <QRect>

class QCompleter;

namespace oravela {

// Keeps a completer's list in the part of the window its field scrolls in (a dialog's body, not the buttons
// under it): below the field while it fits there, above it when there is more room there, cut to the room it
// has, never over the field itself. Qt places the list below the field whatever lies there, over a dialog's
// "Salvar" when the field is the body's last one.
class CompletionListPlacement : public QObject
{
public:
    // Follows `completer`'s list for as long as the completer lives.
    static void keepInView(QCompleter* completer);

    // Where a list of `list`'s size goes for a field at `field` inside `room` (all in screen coordinates).
    static QRect placed(const QRect& list, const QRect& field, const QRect& room, int leastHeight);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit CompletionListPlacement(QCompleter* completer);
    void place();

    QCompleter* m_completer;
    bool m_placing = false;
};

} // namespace oravela

#pragma once

#include <QModelIndex>
#include <QObject>

#include <functional>

class QAbstractItemView;

namespace oravela {

// Lets the keyboard do on the current item of a list of painted lines what the pointer does: Enter runs
// `onEnter`, Space runs `onSpace` when given. Qt's own activation also answers a double click, which would
// run a click's work twice. Child of the view it serves.
class ItemViewKeys : public QObject
{
    Q_OBJECT

public:
    using Run = std::function<void(const QModelIndex&)>;

    ItemViewKeys(QAbstractItemView* view, Run onEnter, Run onSpace = {});

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractItemView* m_view;
    Run m_onEnter;
    Run m_onSpace;
};

} // namespace oravela

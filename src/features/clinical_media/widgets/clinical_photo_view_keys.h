#pragma once

#include "features/clinical_media/widgets/clinical_photo_delegate.h"

#include <QObject>
#include <QPoint>

#include <functional>

class QListView;

namespace oravela {

// The keyboard's way to the photos of a gallery view, whose tiles and rows are painted: Enter opens the
// photo at the cursor, Space picks it in the grid (opens it in the list), and the menu key or Shift+F10 opens
// its menu, each as the click on that part of it would.
class ClinicalPhotoViewKeys : public QObject
{
public:
    using Press = std::function<void(int row, ClinicalPhotoDelegate::Part part, QPoint globalPos)>;

    ClinicalPhotoViewKeys(QListView* view, bool grid, Press press);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QListView* m_view;
    bool m_grid;
    Press m_press;
};

} // namespace oravela

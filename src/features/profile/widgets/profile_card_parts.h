#pragma once

class QLabel;
class QScrollArea;
class QString;
class QVBoxLayout;
class QWidget;

namespace oravela {

// A section title of the profile page and its cards.
QLabel* profileSectionTitle(const QString& text, QWidget* parent);
// The column of a card of the profile page, set apart from what stands above it.
QVBoxLayout* profileCardColumn(QWidget* card);
// A tab's content scrolling up and down only.
QScrollArea* profileTabScroll(QWidget* content, QWidget* parent);

} // namespace oravela

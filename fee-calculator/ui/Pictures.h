#pragma once

#include <QPixmap>

// The small pictures of the picture buttons, drawn rather than shipped.
namespace velmora::presido::pictures {

QPixmap save();
QPixmap clear();
QPixmap print();
// The three rate-page buttons: a letter, a parcel, a scale.
QPixmap letter();
QPixmap parcel();
QPixmap compare();

} // namespace velmora::presido::pictures

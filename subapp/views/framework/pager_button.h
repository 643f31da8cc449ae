// The arrow buttons of the lists' pagers.
#pragma once

class QWidget;
namespace kit {
class TPNGImageButtonEx;
}

namespace viewfw {

// A pager arrow of 24 by 24: its caption over a plain button face (a picture
// button without a picture shows only a dashed frame).
kit::TPNGImageButtonEx* PagerArrowButton(QWidget* parent, const char* name, const char* caption);

}  // namespace viewfw

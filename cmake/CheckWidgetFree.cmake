# cmake -DFILES="a;b" -DSTAMP=file -P CheckWidgetFree.cmake
# Fails when a file of a widget-free library (a business core, a layer beneath the windows) names
# a widget header, which the compiler would find through Qt's root include folder (<QtWidgets/...>).
foreach(file ${FILES})
  file(STRINGS ${file} widgetIncludes REGEX "#[ \t]*include[ \t]*[<\"]Qt(Widgets|PrintSupport|Charts|Gui)/")
  if(widgetIncludes)
    message(FATAL_ERROR "${file}: a widget-free library includes no widget header: ${widgetIncludes}")
  endif()
endforeach()
file(TOUCH ${STAMP})

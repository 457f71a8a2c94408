include(GenerateExportHeader)

set(OPSDESK_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})

# $<LINK_LIBRARY:LOADED,lib>: a library that installs itself when it is loaded (the windows of a
# layer beneath them), kept among what the program loads although nothing calls into it.
set(CMAKE_LINK_LIBRARY_USING_LOADED "LINKER:--push-state,--no-as-needed" "<LINK_ITEM>" "LINKER:--pop-state")
set(CMAKE_LINK_LIBRARY_USING_LOADED_SUPPORTED TRUE)
set(OPSDESK_DB_DIALOGS "$<LINK_LIBRARY:LOADED,sqlgatedialogs>")

# One precompiled header of the Qt headers most sources include, made once by opsdesk_pch and
# reused by every library, plug-in and test above the business core. The business-core libraries
# compile without the Qt Widgets include paths and so get none of it. OPSDESK_PCH=OFF builds
# without it, to reuse objects cached by a build without it.
option(OPSDESK_PCH "Precompile the common Qt headers" ON)
if(OPSDESK_PCH)
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/opsdesk_pch.cpp CONTENT "")
  add_library(opsdesk_pch OBJECT ${CMAKE_BINARY_DIR}/opsdesk_pch.cpp)
  target_link_libraries(opsdesk_pch PRIVATE Qt6::Widgets)
  set_target_properties(opsdesk_pch PROPERTIES AUTOMOC OFF)
  target_precompile_headers(opsdesk_pch PRIVATE
    <QtCore/QByteArray> <QtCore/QDate> <QtCore/QDateTime> <QtCore/QDebug> <QtCore/QDir> <QtCore/QFile>
    <QtCore/QFileInfo> <QtCore/QHash> <QtCore/QList> <QtCore/QLoggingCategory> <QtCore/QObject>
    <QtCore/QPointer> <QtCore/QRegularExpression> <QtCore/QSet> <QtCore/QString> <QtCore/QStringList>
    <QtCore/QTimer> <QtCore/QVariant>
    <QtGui/QAction> <QtGui/QColor> <QtGui/QImage> <QtGui/QKeyEvent> <QtGui/QPainter>
    <QtWidgets/QApplication> <QtWidgets/QCheckBox> <QtWidgets/QComboBox> <QtWidgets/QDateEdit>
    <QtWidgets/QDialog> <QtWidgets/QFormLayout> <QtWidgets/QGridLayout> <QtWidgets/QGroupBox>
    <QtWidgets/QHBoxLayout> <QtWidgets/QHeaderView> <QtWidgets/QLabel> <QtWidgets/QLineEdit>
    <QtWidgets/QListWidget> <QtWidgets/QMenu> <QtWidgets/QPlainTextEdit> <QtWidgets/QPushButton>
    <QtWidgets/QRadioButton> <QtWidgets/QSpinBox> <QtWidgets/QStackedWidget> <QtWidgets/QTableView>
    <QtWidgets/QTableWidget> <QtWidgets/QTabWidget> <QtWidgets/QToolButton> <QtWidgets/QTreeWidget>
    <QtWidgets/QVBoxLayout> <QtWidgets/QWidget>)
endif()

# opsdesk_use_pch(<target>): the target's sources start from the shared precompiled Qt headers.
function(opsdesk_use_pch target)
  if(OPSDESK_PCH)
    target_precompile_headers(${target} REUSE_FROM opsdesk_pch)
  endif()
endfunction()

# opsdesk_library(<name> SOURCES ... DEPS ...)
# A shared library of the program folder with its generated export header <name>_export.h.
function(opsdesk_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} SHARED ${ARG_SOURCES})
  generate_export_header(${name})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  opsdesk_use_pch(${name})
  set_target_properties(${name} PROPERTIES
    INSTALL_RPATH "$ORIGIN" BUILD_WITH_INSTALL_RPATH ON)
endfunction()

# opsdesk_plugin(<name> SOURCES ... DEPS ...)
# A business plug-in, loaded at run time from Plugin/ beside the program.
function(opsdesk_plugin name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} MODULE ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  opsdesk_use_pch(${name})
  set_target_properties(${name} PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${OPSDESK_PLUGIN_DIR}
    INSTALL_RPATH "$ORIGIN/.." BUILD_WITH_INSTALL_RPATH ON)
endfunction()

# opsdesk_test(<name> SOURCES ... DEPS ...)
# A Qt Test executable run headless by CTest. OPSDESK_DEPLOY_DIR and OPSDESK_BIN_DIR
# tell the test where the shipped files and the built program folder are.
function(opsdesk_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test testsupport ${ARG_DEPS})
  opsdesk_use_pch(${name})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;OPSDESK_SETTINGS_FILE=${CMAKE_BINARY_DIR}/tests/no-such-settings.ini"
    TIMEOUT 600)
endfunction()

# opsdesk_widgetfree_library(<name> SOURCES ... DEPS ...)
# A shared library without widgets, beneath the windows: Qt Core and its DEPS, which must be
# widget-free libraries themselves (they are linked publicly, so their users see their headers).
# The same check as the business core's refuses a widget header in its folder, and it is linked
# as-needed, so it never names Qt Widgets among what it loads.
function(opsdesk_widgetfree_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} SHARED ${ARG_SOURCES})
  generate_export_header(${name})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR})
  target_link_libraries(${name} PUBLIC Qt6::Core ${ARG_DEPS})
  # Sanitized (fuzz) builds leave the sanitizers' symbols to the executable.
  target_link_options(${name} PRIVATE -Wl,--as-needed $<$<NOT:$<BOOL:${OPSDESK_FUZZ}>>:-Wl,--no-undefined>)
  set_target_properties(${name} PROPERTIES
    INSTALL_RPATH "$ORIGIN" BUILD_WITH_INSTALL_RPATH ON)
  opsdesk_refuse_widget_headers(${name})
  opsdesk_mark_core(${name})
endfunction()

# opsdesk_refuse_widget_headers(<name>)
# <QtWidgets/...> resolves through Qt's root include folder: a step before the compile refuses
# it by name in every source and header of the folder, whenever one of them changes.
function(opsdesk_refuse_widget_headers name)
  file(GLOB coreFiles CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${name}_widgetfree.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} "-DFILES=${coreFiles}" -DSTAMP=${stamp} -P ${OPSDESK_CMAKE_DIR}/CheckWidgetFree.cmake
    DEPENDS ${coreFiles} ${OPSDESK_CMAKE_DIR}/CheckWidgetFree.cmake
    COMMENT "Checking that ${name} includes no widget header" VERBATIM)
  add_custom_target(${name}_widgetfree DEPENDS ${stamp})
  add_dependencies(${name} ${name}_widgetfree)
endfunction()

# opsdesk_core_library(<name> SOURCES ... DEPS ...)
# A library of business operations: Qt Core, Qt SQL and the non-visual headers of its DEPS.
# It is compiled without the Qt Widgets include paths, so a widget header anywhere in its
# includes (its own or a dependency's) fails the build, and it is linked as-needed, so the
# library never names Qt Widgets among what it loads.
function(opsdesk_core_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} SHARED ${ARG_SOURCES})
  generate_export_header(${name})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR})
  target_link_libraries(${name} PUBLIC Qt6::Core Qt6::Sql)
  foreach(dep ${ARG_DEPS})
    target_link_libraries(${name} PRIVATE $<LINK_ONLY:${dep}>)
    target_include_directories(${name} PRIVATE
      $<TARGET_PROPERTY:${dep},SOURCE_DIR> $<TARGET_PROPERTY:${dep},BINARY_DIR>)
  endforeach()
  # Sanitized (fuzz) builds leave the sanitizers' symbols to the executable.
  target_link_options(${name} PRIVATE -Wl,--as-needed $<$<NOT:$<BOOL:${OPSDESK_FUZZ}>>:-Wl,--no-undefined>)
  set_target_properties(${name} PROPERTIES
    INSTALL_RPATH "$ORIGIN" BUILD_WITH_INSTALL_RPATH ON)
  opsdesk_refuse_widget_headers(${name})
  opsdesk_mark_core(${name})
endfunction()

# opsdesk_mark_core(<target>)
# Marks a target of the business core, however it is made: it may need Qt Core, Qt Sql and
# libraries without widgets only. scripts/check-widget-free.sh reads every target so marked
# (property OPSDESK_CORE) from <build>/core-libraries.txt and refuses one that needs Qt Gui or
# Qt Widgets, directly or through a library it needs.
function(opsdesk_mark_core name)
  set_property(TARGET ${name} PROPERTY OPSDESK_CORE ON)
endfunction()

# Writes <build>/core-libraries.txt at the end of the configuration: one line
# "<target> <type> <file>" for every target of the build whose OPSDESK_CORE property is set.
function(opsdesk_write_core_list)
  set(dirs ${CMAKE_SOURCE_DIR})
  set(lines "")
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${subdirs})
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      get_target_property(core ${target} OPSDESK_CORE)
      if(NOT core)
        continue()
      endif()
      get_target_property(type ${target} TYPE)
      if(type MATCHES "^(SHARED_LIBRARY|MODULE_LIBRARY|EXECUTABLE)$")
        string(APPEND lines "${target} ${type} $<TARGET_FILE:${target}>\n")
      else()
        string(APPEND lines "${target} ${type} -\n")
      endif()
    endforeach()
  endwhile()
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/core-libraries.txt CONTENT "${lines}")
endfunction()
cmake_language(DEFER CALL opsdesk_write_core_list)

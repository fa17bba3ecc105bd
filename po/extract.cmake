# Extracts the messages of the sources into POT (cmake -DROOT=... -DPOT=... -P extract.cmake):
# every tr(context, text) call of the game and the engine, with its TRANSLATORS: comments, and
# the translatable keys of the menu entry and the AppStream metadata (packaging/*.in), and the
# web page's texts (its TEXTS table, each key its context).
# With -DMERGE=ON it then brings every catalogue of LINGUAS up to the new template.
file(GLOB_RECURSE sources RELATIVE ${ROOT} ${ROOT}/src/*.cpp ${ROOT}/src/*.h ${ROOT}/engine/*.cpp ${ROOT}/engine/*.h)
list(SORT sources)
execute_process(
  COMMAND xgettext --from-code=UTF-8 --language=C++ --keyword= --keyword=tr:1c,2 --add-comments=TRANSLATORS:
          --package-name=picnic --msgid-bugs-address=team@picnicteam.org --no-wrap --sort-by-file --add-location=file
          --output=${POT} ${sources}
  WORKING_DIRECTORY ${ROOT}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "xgettext failed")
endif()
# The menu entry's Name, GenericName, Comment and Keywords (not its Icon), then the AppStream
# metadata by the ITS rules of its file name, joined into the same template.
execute_process(
  COMMAND xgettext --from-code=UTF-8 --language=Desktop --keyword= --keyword=Name --keyword=GenericName
          --keyword=Comment --keyword=Keywords --add-comments=TRANSLATORS: --no-wrap --add-location=file
          --join-existing --output=${POT} packaging/org.picnicteam.Picnic.desktop.in
  COMMAND_ERROR_IS_FATAL ANY WORKING_DIRECTORY ${ROOT})
execute_process(
  COMMAND xgettext --from-code=UTF-8 --add-comments=TRANSLATORS: --no-wrap --add-location=file --join-existing
          --output=${POT} packaging/org.picnicteam.Picnic.metainfo.xml.in
  COMMAND_ERROR_IS_FATAL ANY WORKING_DIRECTORY ${ROOT})
# The web page's table of texts, by its own reader (the page is HTML around a script).
find_program(PYTHON3 python3 REQUIRED)
get_filename_component(work ${POT} DIRECTORY)
execute_process(
  COMMAND ${PYTHON3} web/page_texts.py pot web/shell.html ${work}/page_texts.pot
  COMMAND_ERROR_IS_FATAL ANY WORKING_DIRECTORY ${ROOT})
execute_process(
  COMMAND xgettext --add-comments=TRANSLATORS: --no-wrap --add-location=file --join-existing --output=${POT}
          ${work}/page_texts.pot
  COMMAND_ERROR_IS_FATAL ANY WORKING_DIRECTORY ${ROOT})
file(REMOVE ${work}/page_texts.pot)
if(MERGE)
  file(STRINGS ${ROOT}/po/LINGUAS lines REGEX "^[a-z]")
  string(REPLACE " " ";" languages "${lines}")
  foreach(ll ${languages})
    execute_process(COMMAND msgmerge --quiet --update --backup=none --no-wrap --no-fuzzy-matching
                            ${ROOT}/po/${ll}.po ${POT} RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "msgmerge failed for ${ll}")
    endif()
  endforeach()
endif()

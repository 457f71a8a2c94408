-- Events of the program's logging categories, one row per event.
CREATE TABLE IF NOT EXISTS ZQS_APP_Log (
    log_id INTEGER PRIMARY KEY,
    log_level VARCHAR(20) COLLATE NOCASE,
    log_levelCode INTEGER,
    log_msg TEXT,
    log_starttime DATETIME,
    log_exception TEXT,
    log_exceptionclass VARCHAR(100)
);

-- The sample installation's database: a school day's bells, two system tasks and
-- two radio stations on this machine. Times are written HH:MM:SS, dates YYYY-MM-DD.
CREATE TABLE 铃声(时间 datetime,铃声 varchar,周一 varchar,周二 varchar,周三 varchar,周四 varchar,周五 varchar,周六 varchar,周日 varchar);
CREATE TABLE 系统任务(事件 varchar,重复 varchar,日期 datetime,时间 time,项目 varchar);
CREATE TABLE 电台(电台 varchar,地址 varchar);

INSERT INTO 铃声 VALUES('07:30:00','天气预报','是','是','是','是','是','否','否');
INSERT INTO 铃声 VALUES('07:50:00','预备铃','是','是','是','是','是','否','否');
INSERT INTO 铃声 VALUES('08:00:00','上课铃','是','是','是','是','是','否','否');
INSERT INTO 铃声 VALUES('08:45:00','下课铃','是','是','是','是','是','否','否');
INSERT INTO 铃声 VALUES('08:55:00','上课铃','是','是','是','是','是','否','否');
INSERT INTO 铃声 VALUES('09:40:00','下课铃+放音乐','是','是','是','是','是','否','否');
INSERT INTO 铃声 VALUES('10:10:00','上课铃','是','是','是','是','是','否','否');
INSERT INTO 铃声 VALUES('10:55:00','下课铃','是','是','是','是','是','否','否');
INSERT INTO 铃声 VALUES('12:00:00','播电台','是','是','是','是','是','否','否');
INSERT INTO 铃声 VALUES('14:00:00','上课铃','是','是','是','是','是','否','否');
INSERT INTO 铃声 VALUES('14:45:00','下课铃','是','是','是','是','是','否','否');
INSERT INTO 铃声 VALUES('16:30:00','语音朗读','是','是','是','是','是','否','否');
INSERT INTO 铃声 VALUES('17:00:00','放学铃','是','是','是','是','是','否','否');

INSERT INTO 系统任务 VALUES('开启运行时间表','每天','2026-09-01','06:30:00','');
INSERT INTO 系统任务 VALUES('切换电台','星期一','2026-09-01','07:00:00','本地电台二');

INSERT INTO 电台 VALUES('本地电台一','http://127.0.0.1:8000/one.mp3');
INSERT INTO 电台 VALUES('本地电台二','http://127.0.0.1:8000/two.mp3');
